#pragma once

// Both file formats store every multi-byte number low byte first.

#include <cstdint>
#include <span>
#include <vector>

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

}  // namespace rondo
