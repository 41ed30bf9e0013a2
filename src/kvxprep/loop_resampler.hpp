#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "kvxprep/loop_layout.hpp"

namespace rondo {

struct looped_sound {
  std::vector<double> samples;  // the frames before the loop, then one period of the loop
  std::uint64_t loop_start;     // round(start × r)
  // The input time of output frame 0. It is not quite 0, because the frames before the loop
  // are converted at the loop's ratio L'/L rather than at r: negative means the output begins
  // with that much silence, positive that the input frames before it are left out.
  double first_input_time;
};

// Converts a mono signal with a loop from in_rate to out_rate, for a sampler that plays the
// frames before the loop once and the loop forever after. Nothing behind loop.last is used.
//
// The loop's L frames become L' = round(L × r) frames, converted at exactly L'/L as the periodic
// signal they play as, so the jump back is as clean as the rest; the loop's pitch moves by less
// than half a frame per period. The frames before it are converted on the same grid, ending
// exactly where the loop begins, with the loop's own start as what follows them: there are
// round(start × r) of them, so the whole sample plays at one pitch. The output holds
// converted_loop(...).start + .length frames. Throws std::invalid_argument unless
// loop.start <= loop.last < mono.size().
looped_sound resample_looped(std::span<const double> mono, source_loop loop, std::uint32_t in_rate,
                             std::uint32_t out_rate);

}  // namespace rondo
