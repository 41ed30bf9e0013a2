#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sound/frames.hpp"

namespace rondo {

struct looped_sound {
  std::vector<double> samples;  // the frames before the loop, then one period of the loop
  std::uint64_t loop_start;     // round(start × r)
  // The input time of output frame 0, start - round(start × r) / r: within half an output frame
  // of 0. Negative means the output begins that much before the input, positive that the input
  // before it is left out.
  double first_input_time;
};

// Converts a mono signal with a loop from in_rate to out_rate (r = out_rate / in_rate), for a
// sampler that plays the frames before the loop once and the loop forever after. Nothing behind
// loop.last is used.
//
// The loop's L frames become L' = round(L × r) frames, converted at exactly L'/L as the periodic
// signal they play as, so the jump back is as clean as the rest; the loop's pitch moves by less
// than half a frame per period. The frames before it are converted at r itself, so the attack
// keeps its pitch and its length: there are s' = round(start × r) of them, output frame k at
// input time start - (s' - k) / r, ending exactly where the loop begins, with the loop's own
// start, repeated, as what follows them. The output holds converted_loop(...).start + .length
// frames. Throws std::invalid_argument unless loop.start <= loop.last < mono.size().
looped_sound resample_looped(std::span<const double> mono, source_loop loop, std::uint32_t in_rate,
                             std::uint32_t out_rate);

}  // namespace rondo
