#include "wave/riff_header.hpp"

#include "util/failure.hpp"
#include "wave/field_reader.hpp"
#include "wave/riff_layout.hpp"

namespace rondo {

void check_riff_header(input_stream& in) {
  if (read_chunk_id(in) != riff_id) {
    report_error(error_code::not_wave);
  }
  // The size is read as a block: if the input ends inside it, the form type test fails anyway.
  static_cast<void>(read_chunk_id(in));
  if (read_chunk_id(in) != wave_id) {
    report_error(error_code::not_wave);
  }
}

wave_format read_fmt_chunk(input_stream& in) {
  if (read_chunk_id(in) != fmt_id) {
    report_error(error_code::no_fmt_chunk);
  }
  return read_fmt_body(in);
}

wave_format read_fmt_body(input_stream& in) {
  const std::uint32_t size = read_u32le(in);
  wave_format format;
  format.format_tag = read_u16le(in);
  format.channel_count = read_u16le(in);
  format.sample_rate = read_u32le(in);
  static_cast<void>(read_u32le(in));  // bytes per second
  static_cast<void>(read_u16le(in));  // block alignment
  format.bits_per_sample = read_u16le(in);
  // Extra format bytes are of no use here, but they must all be present.
  if (size > fmt_field_bytes) {
    skip_bytes(in, size - fmt_field_bytes);
  }
  return format;
}

}  // namespace rondo
