#include "kvx/header.hpp"

#include <algorithm>

namespace rondo {

namespace {

constexpr std::size_t magic_width_offset = 3;
constexpr std::size_t count_low_offset = 6;
constexpr std::size_t loop_low_offset = 8;
constexpr std::size_t rate_code_offset = 11;
constexpr std::size_t loop_mode_offset = 14;
// The two 32-bit values are stored as separate 16-bit halves, the high halves 58 bytes behind
// the low ones.
constexpr std::size_t count_high_offset = 64;
constexpr std::size_t loop_high_offset = 66;

// Every byte that no field of the state sets.
constexpr kvx_header header_template = [] {
  kvx_header h{};
  std::ranges::fill(h, std::uint8_t{0xFF});
  const std::array<std::uint8_t, 6> magic{'Z', 'B', 'K', 'P', 0x00, 0x00};
  std::ranges::copy(magic, h.begin());
  h[10] = 0x00;
  h[12] = 0x00;
  h[13] = 0x00;
  const std::array<std::uint8_t, 8> group{0x7F, 0x5F, 0x5F, 0x00, 0x5F, 0x00, 0x00, 0x5F};
  for (std::size_t at = 16; at < 48; at += group.size()) {
    std::ranges::copy(group, h.begin() + static_cast<std::ptrdiff_t>(at));
  }
  h[50] = 0xFE;
  for (std::size_t at = 72; at < 80; at += 2) {
    h[at] = 0x7F;
    h[at + 1] = 0x00;
  }
  return h;
}();

std::span<std::uint8_t, 2> field_at(kvx_header& header, std::size_t offset) {
  return std::span<std::uint8_t, 2>(header.data() + offset, 2);
}

}  // namespace

kvx_header make_header(const conversion_state& state) {
  // A 16-bit sample takes two bytes; an odd last byte is not a sample.
  const std::uint32_t sample_count = state.is_16bit == 0 ? state.data_size : state.data_size >> 1;
  kvx_header header = header_template;
  header[magic_width_offset] = state.is_16bit == 0 ? 'P' : 'W';
  write_u16le(field_at(header, count_low_offset), static_cast<std::uint16_t>(sample_count));
  write_u16le(field_at(header, loop_low_offset), static_cast<std::uint16_t>(state.loop_address));
  header[rate_code_offset] = static_cast<std::uint8_t>(state.rate_code & 0xFF);
  header[loop_mode_offset] = state.loop_mode;
  write_u16le(field_at(header, count_high_offset), static_cast<std::uint16_t>(sample_count >> 16));
  write_u16le(field_at(header, loop_high_offset),
              static_cast<std::uint16_t>(state.loop_address >> 16));
  return header;
}

void write_header(output_file& out, const conversion_state& state) {
  out.write(make_header(state));
}

}  // namespace rondo
