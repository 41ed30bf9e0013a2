#include "kvx/body_encoding.hpp"

#include <algorithm>
#include <cstddef>

#include "base/full_scale.hpp"
#include "base/little_endian.hpp"

namespace rondo {

// In groups of a fixed length, so that the compiler turns the inner loop into vector
// instructions even at -O2, where it leaves a plain byte loop of unknown length scalar.
void flip_sign_bits(std::span<std::uint8_t> bytes) {
  constexpr std::size_t group = 64;
  std::uint8_t* at = bytes.data();
  std::size_t left = bytes.size();
  for (; left >= group; left -= group, at += group) {
    for (std::size_t i = 0; i < group; ++i) {
      at[i] ^= 0x80;
    }
  }
  for (std::size_t i = 0; i < left; ++i) {
    at[i] ^= 0x80;
  }
}

void encode_kvx_levels(std::span<const std::int16_t> levels, std::uint8_t bits,
                       std::span<std::uint8_t> bytes) {
  store_levels(levels, bits, bytes,
               [](std::int16_t level) { return static_cast<std::uint8_t>(level); });
}

namespace {

// Each sample's level at the scale of its width, handed to `put` with that full scale. The width
// is asked once, not for every sample of a body.
template <typename Put>
void decode_each(std::span<const std::uint8_t> bytes, std::uint8_t bits, std::size_t most,
                 Put put) {
  const std::uint32_t width = kvx_sample_bytes(bits);
  const std::size_t count = std::min<std::size_t>(most, bytes.size() / width);
  if (width == 1) {
    for (std::size_t i = 0; i < count; ++i) {
      put(i, static_cast<std::int8_t>(bytes[i]), full_scale_8);
    }
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    put(i, static_cast<std::int16_t>(load_u16le(bytes.subspan(2 * i).first<2>())), full_scale_16);
  }
}

}  // namespace

void decode_kvx_levels(std::span<const std::uint8_t> bytes, std::uint8_t bits,
                       std::span<double> samples) {
  decode_each(bytes, bits, samples.size(), [&](std::size_t i, std::int16_t level, double scale) {
    samples[i] = static_cast<double>(level) / scale;
  });
}

void decode_kvx_levels(std::span<const std::uint8_t> bytes, std::uint8_t bits,
                       std::span<std::int16_t> levels) {
  decode_each(bytes, bits, levels.size(),
              [&](std::size_t i, std::int16_t level, double /*scale*/) { levels[i] = level; });
}

}  // namespace rondo
