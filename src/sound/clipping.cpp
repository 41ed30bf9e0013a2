#include "sound/clipping.hpp"

#include <cmath>

namespace rondo {

void clip_meter::add(std::span<const double> samples) {
  for (const double sample : samples) {
    const double magnitude = std::fabs(sample);
    if (magnitude > 1.0) {
      ++clipped_;
    }
    if (magnitude > peak_) {
      peak_ = magnitude;
    }
  }
}

std::optional<double> clip_meter::peak_dbfs() const {
  if (!(peak_ > 0.0)) {
    return std::nullopt;
  }
  return 20.0 * std::log10(peak_);
}

}  // namespace rondo
