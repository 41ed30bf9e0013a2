#pragma once

#include <span>

namespace rondo {

// The largest absolute sample seen, block after block: a first pass over a streamed conversion
// finds the peak that the second pass normalises to.
class peak_tracker {
 public:
  void add(std::span<const double> samples);
  double peak() const { return peak_; }

 private:
  double peak_ = 0.0;
};

// The level a normalised sample peaks at: -0.1 dBFS.
inline constexpr double normalized_peak = 0.98855309465693886;  // 10^(-0.1 / 20)

// The gain that brings `peak` to normalized_peak; 1 for silence.
double normalize_gain(double peak);

void apply_gain(std::span<double> samples, double gain);

}  // namespace rondo
