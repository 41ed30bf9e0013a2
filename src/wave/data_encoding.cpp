#include "wave/data_encoding.hpp"

#include "base/little_endian.hpp"

namespace rondo {

void encode_wave_levels(std::span<const std::int16_t> levels, std::uint8_t bits,
                        std::span<std::uint8_t> bytes) {
  store_levels(levels, bits, bytes,
               [](std::int16_t level) { return static_cast<std::uint8_t>(level + 128); });
}

}  // namespace rondo
