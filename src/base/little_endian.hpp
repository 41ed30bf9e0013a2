#pragma once

// Both file formats store every multi-byte number low byte first.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/contract.hpp"

namespace rondo {

constexpr void store_u16le(std::span<std::uint8_t, 2> at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value & 0xFF);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr std::uint16_t load_u16le(std::span<const std::uint8_t, 2> at) {
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

constexpr std::uint32_t load_u32le(std::span<const std::uint8_t, 4> at) {
  return load_u16le(at.first<2>()) | (std::uint32_t{load_u16le(at.last<2>())} << 16);
}

inline void append_u16le(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void append_u32le(std::vector<std::uint8_t>& out, std::uint32_t value) {
  append_u16le(out, static_cast<std::uint16_t>(value & 0xFFFF));
  append_u16le(out, static_cast<std::uint16_t>(value >> 16));
}

// Levels at the scale of `bits` (8 or 16) as sample bytes: 16-bit levels are signed
// little-endian in both formats, an 8-bit level is the byte that the format's byte_of makes of
// it. `bytes` holds levels.size() × bits / 8 bytes.
template <typename EightBit>
void store_levels(std::span<const std::int16_t> levels, std::uint8_t bits,
                  std::span<std::uint8_t> bytes, EightBit byte_of) {
  expects(bytes.size() == levels.size() * (bits / 8U),
          "store_levels: a buffer of the wrong length");
  if (bits == 16) {
    for (std::size_t i = 0; i < levels.size(); ++i) {
      store_u16le(bytes.subspan(2 * i).first<2>(), static_cast<std::uint16_t>(levels[i]));
    }
    return;
  }
  for (std::size_t i = 0; i < levels.size(); ++i) {
    bytes[i] = byte_of(levels[i]);
  }
}

// The largest size that a 32-bit size field can hold, in either format.
inline constexpr std::uint64_t largest_32bit_size = 0xFFFFFFFF;

}  // namespace rondo
