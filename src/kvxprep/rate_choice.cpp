#include "kvxprep/rate_choice.hpp"

#include <algorithm>
#include <cmath>

#include "base/contract.hpp"
#include "sound/frames.hpp"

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
  const loop_layout layout = converted_loop(*body.loop, in_rate, out_rate, 1);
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

double loop_cents(std::uint64_t loop_frames, std::uint32_t in_rate, std::uint32_t out_rate,
                  std::uint32_t repeats) {
  expects(loop_frames >= 1, "loop_cents: an empty loop");
  constexpr double cents_per_octave = 1200.0;
  const auto length_out =
      static_cast<double>(converted_loop({0, loop_frames - 1}, in_rate, out_rate, repeats).length);
  const double ratio = static_cast<double>(out_rate) / static_cast<double>(in_rate);
  const double length_in = static_cast<double>(loop_frames) * static_cast<double>(repeats);
  return cents_per_octave * std::log2(ratio * length_in / length_out);
}

loop_tuning tune_loop(std::uint64_t loop_frames, std::uint32_t in_rate, std::uint32_t out_rate,
                      double bound_cents, std::uint32_t most) {
  expects(most >= 1, "tune_loop: no repeats allowed");
  loop_tuning best{1, loop_cents(loop_frames, in_rate, out_rate, 1)};
  for (std::uint32_t repeats = 2; repeats <= most && std::fabs(best.cents) > bound_cents;
       ++repeats) {
    const double cents = loop_cents(loop_frames, in_rate, out_rate, repeats);
    if (std::fabs(cents) < std::fabs(best.cents)) {
      best = {repeats, cents};
    }
  }
  return best;
}

}  // namespace rondo
