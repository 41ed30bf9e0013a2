/*
 * Blends the end of a loop into the audio leading up to its start, so that the jump back lands on
 * continuous sound. The normalised correlation of the two stretches picks the gain curve, and the
 * blend then overwrites the tail in place. The last functions work out how long a fade may be.
 */
#include "sound/loop_crossfade.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sound/frames.hpp"
#include "util/contract.hpp"

namespace rondo {

double halves_correlation(std::span<const double> tail, std::span<const double> before) {
  double cross = 0.0;
  double tail_energy = 0.0;
  double before_energy = 0.0;
  const std::size_t count = std::min(tail.size(), before.size());
  for (std::size_t i = 0; i < count; ++i) {
    cross += tail[i] * before[i];
    tail_energy += tail[i] * tail[i];
    before_energy += before[i] * before[i];
  }
  const double scale = std::sqrt(tail_energy * before_energy);
  // Silence in either half gives 0, which is below equal_gain_correlation, so such halves are
  // faded with equal power.
  return scale > 0.0 ? cross / scale : 0.0;
}

fade_shape fade_shape_for(std::span<const double> tail, std::span<const double> before) {
  return halves_correlation(tail, before) >= equal_gain_correlation ? fade_shape::equal_gain
                                                                    : fade_shape::equal_power;
}

fade_shape crossfade_into_start(std::span<double> tail, std::span<const double> before) {
  expects(tail.size() == before.size(), "crossfade_into_start: the halves differ in length");
  // Chosen before the loop below, which overwrites the tail that the correlation is measured on.
  const fade_shape shape = fade_shape_for(tail, before);
  const auto frames = static_cast<double>(tail.size());
  for (std::size_t k = 0; k < tail.size(); ++k) {
    // t is never 0: over 4 frames it runs 0.25, 0.5, 0.75, 1, so the first frame already holds
    // some of `before`.
    const double t = static_cast<double>(k + 1) / frames;
    double out = 1.0 - t;
    double in = t;
    if (shape == fade_shape::equal_power) {
      out = std::cos(std::numbers::pi / 2 * t);
      in = std::sin(std::numbers::pi / 2 * t);
    }
    // The last frame is the frame before the start exactly, whatever cos(π/2) rounds to.
    tail[k] = k + 1 == tail.size() ? before[k] : out * tail[k] + in * before[k];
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
