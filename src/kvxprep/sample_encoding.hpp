#pragma once

#include <cstdint>
#include <span>

#include "sound/dither.hpp"

namespace rondo {

// The bytes of one 8-bit level: signed (two's complement) in a kvx body, offset by 0x80 in a
// WAVE file.
constexpr std::uint8_t kvx_byte(std::int16_t level) {
  return static_cast<std::uint8_t>(level);
}
constexpr std::uint8_t wave_byte(std::int16_t level) {
  return static_cast<std::uint8_t>(level + 128);
}

// Levels from tpdf_quantiser as the sample bytes of a kvx body, or of a WAVE file's data chunk:
// 16-bit levels are signed little-endian in both. `bytes` holds levels.size() ×
// bytes_per_sample(width) bytes; throws std::invalid_argument otherwise.
void encode_kvx_body(std::span<const std::int16_t> levels, sample_width width,
                     std::span<std::uint8_t> bytes);
void encode_wave_data(std::span<const std::int16_t> levels, sample_width width,
                      std::span<std::uint8_t> bytes);

}  // namespace rondo
