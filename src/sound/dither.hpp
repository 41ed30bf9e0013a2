#pragma once

#include <cstdint>
#include <span>

namespace rondo {

// PCG32 (O'Neill's permuted congruential generator): written out here, with integer operations
// only, so that the same seed gives the same numbers with every compiler and standard library.
class pcg32 {
 public:
  constexpr pcg32(std::uint64_t seed, std::uint64_t stream) : increment_{(stream << 1U) | 1U} {
    next();
    state_ += seed;
    next();
  }

  constexpr std::uint32_t next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto shifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rotation = static_cast<std::uint32_t>(old >> 59U);
    return (shifted >> rotation) | (shifted << ((0U - rotation) & 31U));
  }

  // As `steps` calls of next() would leave it, in O(log steps): the state after n steps of the
  // congruence is A·state + C, with A and C composed by squaring (Brown, "Random number
  // generation with arbitrary strides").
  constexpr void advance(std::uint64_t steps) {
    std::uint64_t multiplier = 6364136223846793005ULL;
    std::uint64_t increment = increment_;
    std::uint64_t total_multiplier = 1;
    std::uint64_t total_increment = 0;
    for (; steps > 0; steps >>= 1U) {
      if ((steps & 1U) != 0) {
        total_multiplier *= multiplier;
        total_increment = total_increment * multiplier + increment;
      }
      increment = (multiplier + 1) * increment;
      multiplier *= multiplier;
    }
    state_ = total_multiplier * state_ + total_increment;
  }

 private:
  std::uint64_t state_ = 0;
  std::uint64_t increment_;
};

// Triangular noise in [-1, 1) LSB: the sum of two independent uniform values in [-0.5, 0.5).
// Every step is exact in double, so the values are the same everywhere too.
class tpdf_noise {
 public:
  constexpr tpdf_noise() = default;

  constexpr double next() {
    const double a = generator_.next();
    const double b = generator_.next();
    return (a + b) * 0x1p-32 - 1.0;
  }

  // As `values` calls of next() would leave it.
  constexpr void skip(std::uint64_t values) { generator_.advance(2 * values); }

 private:
  pcg32 generator_{0x524F4E444FULL, 0x6B7678ULL};
};

enum class sample_width : std::uint8_t { bits8 = 8, bits16 = 16 };

constexpr std::uint32_t bytes_per_sample(sample_width width) {
  return width == sample_width::bits8 ? 1 : 2;
}

// Turns samples in [-1, 1] into integer levels, the last step of a conversion: 16-bit levels
// from -32768 to 32767, 8-bit ones from -128 to 127 (full scale is 32768 or 128, as libsndfile
// reads integer files). Each sample gets TPDF dither of ±1 LSB before rounding; what lies
// beyond the range after that is clipped, and NaN counts as silence. The noise continues from
// one call to the next and always starts from the same seed, so a conversion cut into blocks
// gives the same levels as one made at once, and every run gives the same levels. A block made
// out of order is quantised at its place in the output: it gets the noise it would have had
// in order.
class tpdf_quantiser {
 public:
  explicit tpdf_quantiser(sample_width width) : width_{width} {}

  // `levels` has as many elements as `samples`; throws std::invalid_argument otherwise.
  void quantise(std::span<const double> samples, std::span<std::int16_t> levels);
  // The same for the samples from output position `first` on.
  void quantise_at(std::uint64_t first, std::span<const double> samples,
                   std::span<std::int16_t> levels);

 private:
  sample_width width_;
  tpdf_noise noise_;
  std::uint64_t position_ = 0;  // of the next sample, in the output
};

}  // namespace rondo
