#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sound/frames.hpp"

namespace rondo {

// The mono signal that a looped conversion reads, by frame number and in any order: forwards
// through the loop, backwards through the frames before it.
class mono_source {
 public:
  virtual ~mono_source() = default;
  // Fills `into` with frames [first, first + into.size()), all of them below the loop's end.
  virtual void read(std::uint64_t first, std::span<double> into) = 0;

 protected:
  mono_source() = default;
  mono_source(const mono_source&) = default;
  mono_source& operator=(const mono_source&) = default;
};

// Where a looped conversion puts its output: frames [first, first + samples.size()) of it, in
// pieces of at most a block and in no particular order (the frames before the loop are made
// backwards). Each piece is valid until put returns.
class placed_output {
 public:
  virtual ~placed_output() = default;
  virtual void put(std::uint64_t first, std::span<const double> samples) = 0;

 protected:
  placed_output() = default;
  placed_output(const placed_output&) = default;
  placed_output& operator=(const placed_output&) = default;
};

// Converts a mono signal with a loop from in_rate to out_rate (r = out_rate / in_rate), for a
// sampler that plays the frames before the loop once and the loop forever after. Nothing behind
// loop.last is read. Memory does not depend on the signal's length or the loop's.
//
// The loop's L frames, taken as k = `repeats` whole repeats of themselves, become
// L' = round(k × L × r) frames, converted at exactly L'/(k × L) as the periodic signal they play
// as, so the jump back is as clean as the rest; the loop's pitch moves by less than half a frame
// per k periods, and more repeats move it less. Memory does not grow with k: the repeats are read
// round the loop as they are converted. The frames before it are converted at r itself, so the
// attack keeps its pitch and its length: there are s' = round(start × r) of them, output frame k at
// input time start - (s' - k) / r, ending exactly where the loop begins, with the loop's own
// start, repeated, as what follows them. The output holds converted_loop(...).start + .length
// frames, each put exactly once. Expects loop.start <= loop.last and repeats >= 1.
void resample_looped(mono_source& source, source_loop loop, std::uint32_t in_rate,
                     std::uint32_t out_rate, std::uint32_t repeats, placed_output& out);

struct looped_sound {
  std::vector<double> samples;  // the frames before the loop, then the loop's repeats
  std::uint64_t loop_start;     // round(start × r)
  // The input time of output frame 0, start - round(start × r) / r: within half an output frame
  // of 0. Negative means the output begins that much before the input, positive that the input
  // before it is left out.
  double first_input_time;
};

// The same for a signal held in memory, the output gathered. Expects
// loop.start <= loop.last < mono.size().
looped_sound resample_looped(std::span<const double> mono, source_loop loop, std::uint32_t in_rate,
                             std::uint32_t out_rate, std::uint32_t repeats);

}  // namespace rondo
