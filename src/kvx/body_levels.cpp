/*
 * Turns the bytes of a kvx body into sample values.
 */
#include "kvx/body_levels.hpp"

#include <algorithm>

#include "util/little_endian.hpp"

namespace rondo {

void decode_kvx_levels(std::span<const std::uint8_t> bytes, std::uint8_t bits,
                       std::span<double> samples) {
  const std::uint32_t width = kvx_sample_bytes(bits);
  // Five bytes at 16 bits give two samples; the fifth is not read.
  const std::size_t count = std::min<std::size_t>(samples.size(), bytes.size() / width);
  for (std::size_t i = 0; i < count; ++i) {
    if (width == 1) {
      // Signed before dividing: 0x80 gives -1.0, not +1.0.
      samples[i] = static_cast<double>(static_cast<std::int8_t>(bytes[i])) / 128.0;
    } else {
      const auto level = static_cast<std::int16_t>(load_u16le(bytes.subspan(2 * i).first<2>()));
      samples[i] = static_cast<double>(level) / 32768.0;
    }
  }
}

}  // namespace rondo
