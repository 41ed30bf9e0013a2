#include "wave/riff_header.hpp"

#include "wave/field_reader.hpp"
#include "wave/riff_layout.hpp"

namespace rondo {

bool is_riff_wave(input_stream& in) {
  in.rewind();
  if (read_chunk_id(in) != riff_id) {
    return false;
  }
  // The size is read as a block: if the input ends inside it, the form type test fails anyway.
  static_cast<void>(read_chunk_id(in));
  return read_chunk_id(in) == wave_id;
}

std::optional<wave_format> read_fmt_chunk(input_stream& in, const chunk_index& index) {
  if (!index.fmt || index.fmt->offset != riff_header_bytes) {
    return std::nullopt;
  }
  return read_fmt_fields(in, *index.fmt);
}

wave_format read_fmt_fields(input_stream& in, const chunk_place& place) {
  const std::uint32_t size = enter_chunk(in, place);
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
