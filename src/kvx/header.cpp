#include "kvx/header.hpp"

#include <span>

#include "base/little_endian.hpp"

namespace rondo {

namespace {

std::span<std::uint8_t, 2> field_at(kvx_header& header, std::size_t offset) {
  return std::span<std::uint8_t, 2>(header.data() + offset, 2);
}

}  // namespace

kvx_fields fields_for(std::uint8_t bits, std::uint8_t rate_code, std::uint32_t data_size,
                      std::optional<std::uint32_t> loop) {
  // Five data bytes at 16 bits count as two samples. The mode depends on whether a loop was given,
  // not on its address, so a loop at 0 is still on.
  return {bits, rate_code, bits == 8 ? data_size : data_size >> 1, loop.value_or(0),
          loop ? loop_on : loop_off};
}

kvx_header make_header(const kvx_fields& fields) {
  kvx_header header = header_template;
  header[magic_width_offset] = fields.bits == 8 ? width_8bit : width_16bit;
  // A count of 0x12345 is split into 0x2345 here and 0x0001 at count_high_offset.
  store_u16le(field_at(header, count_low_offset), static_cast<std::uint16_t>(fields.sample_count));
  store_u16le(field_at(header, loop_low_offset), static_cast<std::uint16_t>(fields.loop_address));
  header[rate_code_offset] = fields.rate_code;
  header[loop_mode_offset] = fields.loop_mode;
  store_u16le(field_at(header, count_high_offset),
              static_cast<std::uint16_t>(fields.sample_count >> 16));
  store_u16le(field_at(header, loop_high_offset),
              static_cast<std::uint16_t>(fields.loop_address >> 16));
  return header;
}

void write_header(byte_sink& out, const kvx_fields& fields) {
  out.write(make_header(fields));
}

}  // namespace rondo
