#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace rondo {

// A mono linear-PCM WAVE file: the format chunk, a sampler chunk with one loop when there is a
// loop, then the data chunk.
struct wave_layout {
  std::uint16_t bits = 16;  // 8 (unsigned samples) or 16 (signed little-endian)
  std::uint32_t sample_rate = 0;
  std::uint32_t data_size = 0;
  std::uint32_t sample_count = 0;
  std::optional<std::uint32_t> loop_start;
};

// The RIFF size of the whole file, which must fit in 32 bits for the file to be written.
std::uint64_t riff_size_of(const wave_layout& layout);

// Every byte in front of the first sample: RIFF header, "fmt ", "smpl" and the data chunk's
// id and size. The data chunk's pad byte, for an odd size, goes behind the samples.
std::vector<std::uint8_t> make_wave_header(const wave_layout& layout);

}  // namespace rondo
