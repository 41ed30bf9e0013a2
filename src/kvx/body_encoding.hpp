#pragma once

#include <cstdint>
#include <span>

namespace rondo {

// A kvx body holds signed samples: 8-bit ones as two's-complement bytes, 16-bit ones as signed
// little-endian pairs.

// Unsigned 8-bit samples (mid level 0x80, as WAVE stores them) become signed ones (mid level
// 0x00): the same as inverting the top bit of every byte, which is also its own inverse.
void flip_sign_bits(std::span<std::uint8_t> bytes);

// Levels at the scale of `bits` (8 or 16) as the bytes of a kvx body. `bytes` holds
// levels.size() × bits / 8 bytes.
void encode_kvx_levels(std::span<const std::int16_t> levels, std::uint8_t bits,
                       std::span<std::uint8_t> bytes);

// The bytes a sample takes in a kvx body.
constexpr std::uint32_t kvx_sample_bytes(std::uint8_t bits) {
  return bits == 8 ? 1 : 2;
}

// Samples of a kvx body as values from -1 to just below 1: an 8-bit sample over 128, a 16-bit
// one over 32768. `samples` holds bytes.size() / kvx_sample_bytes(bits) values; a last byte
// that is half a sample is ignored.
void decode_kvx_levels(std::span<const std::uint8_t> bytes, std::uint8_t bits,
                       std::span<double> samples);
// The same as levels at the scale of `bits`, as encode_kvx_levels takes them.
void decode_kvx_levels(std::span<const std::uint8_t> bytes, std::uint8_t bits,
                       std::span<std::int16_t> levels);

}  // namespace rondo
