#pragma once

// Where each field of the 256-byte kvx header lies, and every byte that no field sets. The
// writer fills the template in; the inspection of a finished file checks against it.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace rondo {

// The extension of a kvx file's name.
inline constexpr std::string_view kvx_extension = ".kvx";

inline constexpr std::size_t kvx_header_size = 256;
using kvx_header = std::array<std::uint8_t, kvx_header_size>;

inline constexpr std::size_t magic_width_offset = 3;
// The last letter of the magic tells the sample width.
inline constexpr std::uint8_t width_8bit = 'P';
inline constexpr std::uint8_t width_16bit = 'W';
inline constexpr std::size_t count_low_offset = 6;
inline constexpr std::size_t loop_low_offset = 8;
inline constexpr std::size_t rate_code_offset = 11;
inline constexpr std::size_t loop_mode_offset = 14;
// The two 32-bit values are stored as separate 16-bit halves, the high halves 58 bytes behind
// the low ones.
inline constexpr std::size_t count_high_offset = 64;
inline constexpr std::size_t loop_high_offset = 66;

// The loop-mode byte.
inline constexpr std::uint8_t loop_on = 0xFF;
inline constexpr std::uint8_t loop_off = 0x01;

struct rate_entry {
  std::uint32_t sample_rate;
  std::uint8_t rate_code;
};

// The sample rates a kvx file can hold, in the order they are compared. Rates match exactly.
inline constexpr std::array<rate_entry, 11> rate_code_table{{
    {31250, 10},
    {23810, 9},
    {15630, 8},
    {4135, 7},
    {5512, 6},
    {8270, 5},
    {11025, 4},
    {16540, 3},
    {22050, 2},
    {33075, 1},
    {44100, 0},
}};

constexpr std::optional<std::uint8_t> rate_code_for(std::uint32_t sample_rate) {
  for (const rate_entry& entry : rate_code_table) {
    if (entry.sample_rate == sample_rate) {
      return entry.rate_code;
    }
  }
  return std::nullopt;
}

constexpr std::optional<std::uint32_t> sample_rate_for(std::uint8_t rate_code) {
  for (const rate_entry& entry : rate_code_table) {
    if (entry.rate_code == rate_code) {
      return entry.sample_rate;
    }
  }
  return std::nullopt;
}

// Every byte that no field sets.
inline constexpr kvx_header header_template = [] {
  kvx_header h{};
  std::ranges::fill(h, std::uint8_t{0xFF});
  const std::array<std::uint8_t, 6> magic{'Z', 'B', 'K', 'P', 0x00, 0x00};
  std::ranges::copy(magic, h.begin());
  h[10] = 0x00;
  h[12] = 0x00;
  h[13] = 0x00;
  const std::array<std::uint8_t, 8> group{0x7F, 0x5F, 0x5F, 0x00, 0x5F, 0x00, 0x00, 0x5F};
  for (std::size_t at = 16; at < 48; at += group.size()) {
    std::ranges::copy(group, h.begin() + static_cast<std::ptrdiff_t>(at));
  }
  h[50] = 0xFE;
  for (std::size_t at = 72; at < 80; at += 2) {
    h[at] = 0x7F;
    h[at + 1] = 0x00;
  }
  return h;
}();

// The bytes that the fields occupy; every other byte must equal the template.
constexpr bool is_field_byte(std::size_t offset) {
  const auto in_half = [offset](std::size_t at) { return offset == at || offset == at + 1; };
  return offset == magic_width_offset || offset == rate_code_offset || offset == loop_mode_offset ||
         in_half(count_low_offset) || in_half(loop_low_offset) || in_half(count_high_offset) ||
         in_half(loop_high_offset);
}

}  // namespace rondo
