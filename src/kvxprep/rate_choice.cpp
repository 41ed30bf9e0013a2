/*
 * Chooses an output rate from a list and measures the body that a rate would give. nearest_rate
 * finds a starting rate, and fit_rate goes down from such a rate to meet a byte budget, sizing
 * candidates through body_frames.
 */
#include "kvxprep/rate_choice.hpp"

#include <algorithm>

#include "sound/frames.hpp"
#include "util/contract.hpp"

namespace rondo {

namespace {

// Takes the smaller from the larger, because an unsigned difference would wrap the other way
// round.
std::uint64_t distance(std::uint32_t a, std::uint32_t b) {
  return a > b ? a - b : b - a;
}

void require_rates(std::span<const std::uint32_t> accepted) {
  expects(!accepted.empty(), "rate choice: no accepted rates");
}

}  // namespace

std::uint32_t nearest_rate(std::span<const std::uint32_t> accepted, std::uint32_t input_rate) {
  require_rates(accepted);
  std::uint32_t best = accepted.front();
  for (const std::uint32_t rate : accepted) {
    const std::uint64_t d = distance(rate, input_rate);
    const std::uint64_t best_d = distance(best, input_rate);
    // The tie rule makes the result independent of list order: for 10000, between 8000 and 12000,
    // 12000 wins wherever it stands.
    if (d < best_d || (d == best_d && rate > best)) {
      best = rate;
    }
  }
  return best;
}

std::uint64_t body_frames(const body_source& body, std::uint32_t in_rate, std::uint32_t out_rate) {
  if (!body.loop) {
    return scaled_frames(body.frames, in_rate, out_rate);
  }
  // The same sum as in shape_of, so the budget is tested against the size the plan ends up with.
  const loop_layout layout = converted_loop(*body.loop, in_rate, out_rate);
  return layout.start + layout.length;
}

rate_fit fit_rate(std::span<const std::uint32_t> accepted, std::uint32_t chosen,
                  std::uint32_t in_rate, const body_source& body, std::uint32_t bytes_per_sample,
                  std::uint64_t budget) {
  require_rates(accepted);
  const auto bytes_at = [&](std::uint32_t rate) {
    return body_frames(body, in_rate, rate) * bytes_per_sample;
  };
  std::optional<std::uint32_t> best;
  for (const std::uint32_t rate : accepted) {
    if (rate <= chosen && (!best || rate > *best) && bytes_at(rate) <= budget) {
      best = rate;
    }
  }
  if (best) {
    return {best, bytes_at(*best)};
  }
  return {std::nullopt, bytes_at(std::ranges::min(accepted))};
}

}  // namespace rondo
