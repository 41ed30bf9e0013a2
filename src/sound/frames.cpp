#include "sound/frames.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "base/contract.hpp"

namespace rondo {

std::uint64_t scaled_frames(std::uint64_t frames, std::uint32_t in_rate, std::uint32_t out_rate) {
  expects(in_rate != 0 && out_rate != 0, "scaled_frames: zero rate");
  // Split into whole multiples of in_rate and a remainder, so that no product can overflow.
  const std::uint64_t whole = frames / in_rate;
  const std::uint64_t rest = frames % in_rate;
  if (whole > std::numeric_limits<std::uint64_t>::max() / out_rate - 1) {
    throw std::overflow_error("scaled_frames: frame count too large");
  }
  // in_rate / 2 rounds down for odd rates, which still rounds the exact quotient half up.
  return whole * out_rate + (rest * out_rate + in_rate / 2) / in_rate;
}

loop_layout converted_loop(source_loop loop, std::uint32_t in_rate, std::uint32_t out_rate,
                           std::uint32_t repeats) {
  expects(loop.start <= loop.last, "converted_loop: loop ends before it starts");
  expects(repeats >= 1, "converted_loop: no repeats");
  if (loop_length(loop) > std::numeric_limits<std::uint64_t>::max() / repeats) {
    throw std::overflow_error("converted_loop: the repeats are too long");
  }
  // A loop shorter than one output frame still keeps one frame to jump back to.
  return {
      scaled_frames(loop.start, in_rate, out_rate),
      std::max<std::uint64_t>(1, scaled_frames(loop_length(loop) * repeats, in_rate, out_rate))};
}

}  // namespace rondo
