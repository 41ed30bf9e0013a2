#include "sound/loop_crossfade.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/contract.hpp"
#include "sound/frames.hpp"

namespace rondo {

void halves_sums::add(std::span<const double> tail, std::span<const double> before) {
  const std::size_t count = std::min(tail.size(), before.size());
  for (std::size_t i = 0; i < count; ++i) {
    cross_ += tail[i] * before[i];
    tail_energy_ += tail[i] * tail[i];
    before_energy_ += before[i] * before[i];
  }
}

double halves_sums::correlation() const {
  const double scale = std::sqrt(tail_energy_ * before_energy_);
  return scale > 0.0 ? cross_ / scale : 0.0;
}

double halves_correlation(std::span<const double> tail, std::span<const double> before) {
  halves_sums sums;
  sums.add(tail, before);
  return sums.correlation();
}

fade_shape fade_shape_for(double correlation) {
  return correlation >= equal_gain_correlation ? fade_shape::equal_gain : fade_shape::equal_power;
}

fade_shape fade_shape_for(std::span<const double> tail, std::span<const double> before) {
  return fade_shape_for(halves_correlation(tail, before));
}

double faded_frame(std::uint64_t k, std::uint64_t frames, fade_shape shape, double tail,
                   double before) {
  // The last frame is the frame before the start exactly, whatever cos(π/2) rounds to.
  if (k + 1 == frames) {
    return before;
  }
  const double t = static_cast<double>(k + 1) / static_cast<double>(frames);
  double out = 1.0 - t;
  double in = t;
  if (shape == fade_shape::equal_power) {
    out = std::cos(std::numbers::pi / 2 * t);
    in = std::sin(std::numbers::pi / 2 * t);
  }
  return out * tail + in * before;
}

fade_shape crossfade_into_start(std::span<double> tail, std::span<const double> before) {
  expects(tail.size() == before.size(), "crossfade_into_start: the halves differ in length");
  const fade_shape shape = fade_shape_for(tail, before);
  for (std::size_t k = 0; k < tail.size(); ++k) {
    tail[k] = faded_frame(k, tail.size(), shape, tail[k], before[k]);
  }
  return shape;
}

std::uint64_t fitting_crossfade(std::uint64_t wanted, std::uint64_t loop_start,
                                std::uint64_t loop_length) {
  // A loop from frame 0 gets 0, as nothing lies ahead of it to fade in.
  return std::min({wanted, loop_start, loop_length});
}

std::uint64_t crossfade_frames(std::uint32_t milliseconds, std::uint32_t rate) {
  return frames_for_ms(milliseconds, rate);
}

}  // namespace rondo
