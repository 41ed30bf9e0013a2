#include "wave/wave_header.hpp"

#include "base/little_endian.hpp"
#include "wave/riff_layout.hpp"

namespace rondo {

namespace {

constexpr std::uint32_t nanoseconds_per_second = 1'000'000'000;
constexpr std::uint32_t middle_c = 60;

// Byte by byte: GCC 12 takes a range insert here for an overflow, wrongly, at -O2.
void append_id(std::vector<std::uint8_t>& out, const chunk_id& id) {
  for (const std::uint8_t byte : id) {
    out.push_back(byte);
  }
}

// The value of each field of the sampler chunk that a loop is written in.
std::uint32_t smpl_value(smpl_field field, const wave_layout& layout) {
  switch (field) {
    case smpl_field::sample_period:
      return (nanoseconds_per_second + layout.sample_rate / 2) / layout.sample_rate;
    case smpl_field::unity_note:
      return middle_c;
    case smpl_field::loop_count:
      return 1;
    case smpl_field::loop_start:
      return layout.loop_start.value_or(0);
    case smpl_field::loop_end:
      // The last sample of the loop.
      return layout.sample_count > 0 ? layout.sample_count - 1 : 0;
    default:
      // No maker, no SMPTE time, no sampler-specific data; cue point 0, a forward loop played
      // for ever.
      return 0;
  }
}

}  // namespace

std::uint64_t riff_size_of(const wave_layout& layout) {
  const std::uint64_t smpl = layout.loop_start ? chunk_header_bytes + smpl_one_loop_bytes : 0;
  return wave_id.size() + chunk_header_bytes + fmt_field_bytes + smpl + chunk_header_bytes +
         layout.data_size + layout.data_size % 2;
}

std::vector<std::uint8_t> make_wave_header(const wave_layout& layout) {
  const auto block_align = static_cast<std::uint16_t>(layout.bits / 8);
  std::vector<std::uint8_t> out;
  append_id(out, riff_id);
  append_u32le(out, static_cast<std::uint32_t>(riff_size_of(layout)));
  append_id(out, wave_id);

  append_id(out, fmt_id);
  append_u32le(out, fmt_field_bytes);
  append_u16le(out, linear_pcm);
  append_u16le(out, 1);  // mono
  append_u32le(out, layout.sample_rate);
  append_u32le(out, layout.sample_rate * block_align);
  append_u16le(out, block_align);
  append_u16le(out, layout.bits);

  if (layout.loop_start) {
    append_id(out, smpl_id);
    append_u32le(out, smpl_one_loop_bytes);
    for (const smpl_field field : smpl_fields) {
      append_u32le(out, smpl_value(field, layout));
    }
  }

  append_id(out, data_id);
  append_u32le(out, layout.data_size);
  return out;
}

}  // namespace rondo
