#pragma once

#include <cstdint>
#include <optional>

#include "platform/input_stream.hpp"
#include "wave/chunk_walk.hpp"

namespace rondo {

// The format chunk's fields that a reader judges; the byte rate and block alignment are read
// past, since nothing depends on them.
struct wave_format {
  std::uint16_t format_tag = 0;
  std::uint16_t channel_count = 0;
  std::uint32_t sample_rate = 0;
  std::uint16_t bits_per_sample = 0;
};

// Reads the 12-byte RIFF header from offset 0: "RIFF", a size, the form type WAVE. The RIFF size
// is not judged: files with a size of 0 or one larger than the file are read alike.
bool is_riff_wave(input_stream& in);

// Reads the format chunk when it stands directly behind the RIFF header; none when another
// chunk, or none, stands there. The 16 field bytes are read whatever size the chunk declares,
// and the stream is left behind the chunk.
std::optional<wave_format> read_fmt_chunk(input_stream& in, const chunk_index& index);

// The same for a format chunk wherever the walk found it; a premature end where the input ends
// inside it.
wave_format read_fmt_fields(input_stream& in, const chunk_place& place);

}  // namespace rondo
