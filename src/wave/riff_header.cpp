#include "wave/riff_header.hpp"

#include "driver/error_reporter.hpp"
#include "wave/field_reader.hpp"

namespace rondo {

namespace {

constexpr chunk_id riff_id = make_chunk_id("RIFF");
constexpr chunk_id wave_id = make_chunk_id("WAVE");
constexpr chunk_id fmt_id = make_chunk_id("fmt ");
constexpr std::uint32_t fmt_field_bytes = 16;

}  // namespace

void check_riff_header(input_stream& in, conversion_state& state) {
  if (read_chunk_id(in) != riff_id) {
    report_error(error_code::not_wave);
  }
  // Read as a block: if the input ends inside it, the form type test below fails anyway.
  const chunk_id size = read_chunk_id(in).value_or(chunk_id{});
  state.riff_size = static_cast<std::uint32_t>(size[0] | (size[1] << 8) | (size[2] << 16)) |
                    (static_cast<std::uint32_t>(size[3]) << 24);
  if (read_chunk_id(in) != wave_id) {
    report_error(error_code::not_wave);
  }
}

void read_fmt_chunk(input_stream& in, conversion_state& state) {
  if (read_chunk_id(in) != fmt_id) {
    report_error(error_code::no_fmt_chunk);
  }
  const std::uint32_t size = read_u32le(in);
  state.format_tag = read_u16le(in);
  state.channel_count = read_u16le(in);
  state.sample_rate = read_u32le(in);
  state.avg_bytes_per_sec = read_u32le(in);
  state.block_align = read_u16le(in);
  state.bits_per_sample = read_u16le(in);
  // Extra format bytes are of no use here, but they must all be present.
  if (size > fmt_field_bytes) {
    skip_bytes(in, size - fmt_field_bytes);
  }
}

}  // namespace rondo
