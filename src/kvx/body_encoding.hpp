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
// levels.size() × bits / 8 bytes; throws std::invalid_argument otherwise.
void encode_kvx_levels(std::span<const std::int16_t> levels, std::uint8_t bits,
                       std::span<std::uint8_t> bytes);

}  // namespace rondo
