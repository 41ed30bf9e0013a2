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
// Format tag, channels, rate, bytes per second, block align, bits per sample.
inline constexpr std::uint32_t fmt_field_bytes = 16;

// 36 bytes of fixed fields and one 24-byte loop record, with no sampler-specific data.
inline constexpr std::uint32_t smpl_one_loop_bytes = 60;
// The fixed fields, then the loop record's cue point id and type.
inline constexpr std::uint32_t smpl_loop_start_offset = 44;

}  // namespace rondo
