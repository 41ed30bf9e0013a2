#include "sound/dither.hpp"

#include <algorithm>
#include <cmath>

#include "base/contract.hpp"
#include "base/full_scale.hpp"

namespace rondo {

void tpdf_quantiser::quantise(std::span<const double> samples, std::span<std::int16_t> levels) {
  expects(samples.size() == levels.size(), "tpdf_quantiser: buffers of different lengths");
  const bool narrow = width_ == sample_width::bits8;
  const double scale = narrow ? full_scale_8 : full_scale_16;
  const double lowest = -scale;
  const double highest = scale - 1.0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // The noise is drawn for every sample, NaN or not, so that one bad sample does not shift
    // the noise of all the samples behind it.
    const double dither = noise_.next();
    const double sample = std::isnan(samples[i]) ? 0.0 : samples[i];
    const double level = std::floor(sample * scale + dither + 0.5);
    levels[i] = static_cast<std::int16_t>(std::clamp(level, lowest, highest));
  }
  position_ += samples.size();
}

void tpdf_quantiser::quantise_at(std::uint64_t first, std::span<const double> samples,
                                 std::span<std::int16_t> levels) {
  if (first != position_) {
    noise_ = tpdf_noise{};
    noise_.skip(first);
    position_ = first;
  }
  quantise(samples, levels);
}

}  // namespace rondo
