#pragma once

// The ids and sizes of the WAVE file's parts, shared by the reader and the writer.

#include <array>
#include <cstdint>

namespace rondo {

using chunk_id = std::array<std::uint8_t, 4>;

consteval chunk_id make_chunk_id(const char (&text)[5]) {
  return {static_cast<std::uint8_t>(text[0]), static_cast<std::uint8_t>(text[1]),
          static_cast<std::uint8_t>(text[2]), static_cast<std::uint8_t>(text[3])};
}

inline constexpr chunk_id riff_id = make_chunk_id("RIFF");
inline constexpr chunk_id wave_id = make_chunk_id("WAVE");
inline constexpr chunk_id fmt_id = make_chunk_id("fmt ");
inline constexpr chunk_id smpl_id = make_chunk_id("smpl");
inline constexpr chunk_id data_id = make_chunk_id("data");

// "RIFF", the form's size and "WAVE": the first chunk stands behind them.
inline constexpr std::uint32_t riff_header_bytes = 12;
// A chunk's id and its 32-bit size.
inline constexpr std::uint32_t chunk_header_bytes = 8;

inline constexpr std::uint16_t linear_pcm = 1;
inline constexpr std::uint16_t ieee_float = 3;
// Format tag, channels, rate, bytes per second, block align, bits per sample.
inline constexpr std::uint32_t fmt_field_bytes = 16;

// WAVE_FORMAT_EXTENSIBLE: behind the fields, the extension's size, the valid bits per sample,
// the channel mask and a 16-byte sub-format GUID, whose first four bytes are a format code
// (linear_pcm, ieee_float) and whose other twelve every such GUID shares.
inline constexpr std::uint16_t extensible_format = 0xFFFE;
inline constexpr std::uint32_t fmt_extensible_bytes = 40;
inline constexpr std::uint32_t sub_format_offset = 24;
inline constexpr std::array<std::uint8_t, 12> sub_format_tail{0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                                              0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The 32-bit fields of a sampler chunk with one loop record and no sampler-specific data, in
// the order they stand in the file: nine fixed fields, then the loop record's six. The reader
// and the writer both go by this list.
enum class smpl_field : std::uint8_t {
  manufacturer,
  product,
  sample_period,
  unity_note,
  pitch_fraction,
  smpte_format,
  smpte_offset,
  loop_count,
  sampler_data_bytes,
  cue_point,
  loop_type,
  loop_start,
  loop_end,
  loop_fraction,
  play_count,
};
inline constexpr std::array<smpl_field, 15> smpl_fields{
    smpl_field::manufacturer, smpl_field::product,        smpl_field::sample_period,
    smpl_field::unity_note,   smpl_field::pitch_fraction, smpl_field::smpte_format,
    smpl_field::smpte_offset, smpl_field::loop_count,     smpl_field::sampler_data_bytes,
    smpl_field::cue_point,    smpl_field::loop_type,      smpl_field::loop_start,
    smpl_field::loop_end,     smpl_field::loop_fraction,  smpl_field::play_count,
};

// Where a field stands in the chunk's body.
constexpr std::uint32_t smpl_offset_of(smpl_field field) {
  std::uint32_t offset = 0;
  for (const smpl_field at : smpl_fields) {
    if (at == field) {
      break;
    }
    offset += 4;
  }
  return offset;
}

inline constexpr auto smpl_one_loop_bytes = static_cast<std::uint32_t>(smpl_fields.size() * 4);
inline constexpr std::uint32_t smpl_loop_start_offset = smpl_offset_of(smpl_field::loop_start);
// 36 bytes of fixed fields and a 24-byte loop record, whose start stands behind its cue point
// id and type.
static_assert(smpl_one_loop_bytes == 60 && smpl_loop_start_offset == 36 + 8);

}  // namespace rondo
