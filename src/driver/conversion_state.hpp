#pragma once

#include <cstdint>

namespace rondo {

inline constexpr std::uint8_t loop_on = 0xFF;
inline constexpr std::uint8_t loop_off = 0x01;

// The one record of a run: the command line's loop request, the input's RIFF and format
// fields, the acceptance decisions and the size of the sample data. The reader fills it; the
// kvx writer only reads it.
struct conversion_state {
  std::uint32_t loop_address = 0;
  std::uint8_t loop_mode = loop_off;
  std::uint32_t riff_size = 0;
  std::uint16_t format_tag = 0;
  std::uint16_t channel_count = 0;
  std::uint32_t sample_rate = 0;
  std::uint32_t avg_bytes_per_sec = 0;
  std::uint16_t block_align = 0;
  std::uint16_t bits_per_sample = 0;
  std::uint8_t is_16bit = 0;
  std::uint16_t rate_code = 0;
  std::uint32_t data_size = 0;
};

}  // namespace rondo
