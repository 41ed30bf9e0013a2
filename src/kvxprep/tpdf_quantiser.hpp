#pragma once

#include <cstdint>
#include <span>

#include "kvxprep/dither_noise.hpp"

namespace rondo {

enum class sample_width : std::uint8_t { bits8 = 8, bits16 = 16 };

constexpr std::uint32_t bytes_per_sample(sample_width width) {
  return width == sample_width::bits8 ? 1 : 2;
}

// Turns samples in [-1, 1] into integer levels, the last step of a conversion: 16-bit levels
// from -32768 to 32767, 8-bit ones from -128 to 127 (full scale is 32768 or 128, as libsndfile
// reads integer files). Each sample gets TPDF dither of ±1 LSB before rounding; what lies
// beyond the range after that is clipped, and NaN counts as silence. The noise continues from
// one call to the next and always starts from the same seed, so a conversion cut into blocks
// gives the same levels as one made at once, and every run gives the same levels.
class tpdf_quantiser {
 public:
  explicit tpdf_quantiser(sample_width width) : width_{width} {}

  // `levels` has as many elements as `samples`; throws std::invalid_argument otherwise.
  void quantise(std::span<const double> samples, std::span<std::int16_t> levels);

 private:
  sample_width width_;
  tpdf_noise noise_;
};

}  // namespace rondo
