#include "kvx/header.hpp"

namespace rondo {

namespace {

std::span<std::uint8_t, 2> field_at(kvx_header& header, std::size_t offset) {
  return std::span<std::uint8_t, 2>(header.data() + offset, 2);
}

}  // namespace

kvx_header make_header(const conversion_state& state) {
  // A 16-bit sample takes two bytes; an odd last byte is not a sample.
  const std::uint32_t sample_count = state.is_16bit == 0 ? state.data_size : state.data_size >> 1;
  kvx_header header = header_template;
  header[magic_width_offset] = state.is_16bit == 0 ? width_8bit : width_16bit;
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
