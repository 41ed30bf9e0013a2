/*
 * Counts samples beyond full scale, 1.0 in either direction, and gives the peak in decibels
 * relative to it.
 */
#include "sound/clipping.hpp"

#include <cmath>

namespace rondo {

void clip_meter::add(std::span<const double> samples) {
  for (const double sample : samples) {
    // A sample at exactly 1.0 or -1.0 is not counted.
    if (std::fabs(sample) > 1.0) {
      ++clipped_;
    }
  }
  peak_.add(samples);
}

std::optional<double> clip_meter::peak_dbfs() const {
  // Silence has no level in decibels, as the logarithm of 0 is minus infinity. A peak of 0.5 gives
  // about -6.02.
  if (!(peak() > 0.0)) {
    return std::nullopt;
  }
  return 20.0 * std::log10(peak());
}

}  // namespace rondo
