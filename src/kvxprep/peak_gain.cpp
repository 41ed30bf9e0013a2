/*
 * Measures a peak across blocks and turns it into a gain.
 */
#include "kvxprep/peak_gain.hpp"

#include <cmath>

namespace rondo {

void peak_tracker::add(std::span<const double> samples) {
  for (const double sample : samples) {
    // fmax ignores a NaN operand, so a NaN sample leaves the peak as it was.
    peak_ = std::fmax(peak_, std::fabs(sample));
  }
}

double normalize_gain(double peak) {
  return peak > 0.0 ? normalized_peak / peak : 1.0;
}

void apply_gain(std::span<double> samples, double gain) {
  for (double& sample : samples) {
    sample *= gain;
  }
}

}  // namespace rondo
