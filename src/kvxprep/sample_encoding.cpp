/*
 * Writes quantised levels as sample bytes for a kvx body or a WAVE data chunk. Both entry points
 * pass encode the function that makes their 8-bit byte, and encode checks the buffer before it
 * writes.
 */
#include "kvxprep/sample_encoding.hpp"

#include <stdexcept>

namespace rondo {

namespace {

void check_sizes(std::span<const std::int16_t> levels, sample_width width,
                 std::span<std::uint8_t> bytes) {
  // The encoding loops have no bounds check of their own and rely on this one.
  if (bytes.size() != levels.size() * bytes_per_sample(width)) {
    throw std::invalid_argument("sample encoding: byte buffer of the wrong length");
  }
}

void encode_16bit(std::span<const std::int16_t> levels, std::span<std::uint8_t> bytes) {
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // The unsigned copy keeps the two's complement bits: -2 becomes 0xFFFE and is stored as FE,
    // FF.
    const auto bits = static_cast<std::uint16_t>(levels[i]);
    bytes[2 * i] = static_cast<std::uint8_t>(bits & 0xFFU);
    bytes[2 * i + 1] = static_cast<std::uint8_t>(bits >> 8U);
  }
}

// 16-bit levels go out as signed little-endian in both formats; only the 8-bit byte differs.
template <typename EightBit>
void encode(std::span<const std::int16_t> levels, sample_width width, std::span<std::uint8_t> bytes,
            EightBit byte_of) {
  check_sizes(levels, width, bytes);
  if (width == sample_width::bits16) {
    encode_16bit(levels, bytes);
    return;
  }
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // Levels must lie in -128 to 127 here, as only the low byte is kept: -1 gives 0xFF for kvx and
    // 127 for WAVE.
    bytes[i] = byte_of(levels[i]);
  }
}

}  // namespace

void encode_kvx_body(std::span<const std::int16_t> levels, sample_width width,
                     std::span<std::uint8_t> bytes) {
  encode(levels, width, bytes, kvx_byte);
}

void encode_wave_data(std::span<const std::int16_t> levels, sample_width width,
                      std::span<std::uint8_t> bytes) {
  encode(levels, width, bytes, wave_byte);
}

}  // namespace rondo
