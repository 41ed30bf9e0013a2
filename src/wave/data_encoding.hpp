#pragma once

#include <cstdint>
#include <span>

namespace rondo {

// Levels at the scale of `bits` (8 or 16) as the bytes of a WAVE data chunk: 8-bit samples
// unsigned, offset by 0x80, 16-bit ones signed little-endian. `bytes` holds
// levels.size() × bits / 8 bytes; throws std::invalid_argument otherwise.
void encode_wave_levels(std::span<const std::int16_t> levels, std::uint8_t bits,
                        std::span<std::uint8_t> bytes);

}  // namespace rondo
