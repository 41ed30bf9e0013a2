#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>

namespace rondo {

// Fills `out` with the mono frames from `first` on and returns how many of them the signal
// holds: all of them, fewer only where the signal ends (the rest of `out` is then left as it
// is). The search reads in blocks (a pass over the file, then short reads), so the signal never
// has to be held whole.
using frame_reader = std::function<std::size_t(std::uint64_t first, std::span<double> out)>;

// The frames (inclusive) that a loop must lie within.
struct frame_range {
  std::uint64_t from;
  std::uint64_t to;

  friend bool operator==(const frame_range&, const frame_range&) = default;
};

struct found_loop {
  std::uint64_t start;
  std::uint64_t last;  // inclusive
  double seam_db;

  friend bool operator==(const found_loop&, const found_loop&) = default;
};

// The shortest loop the search gives: 100 ms, in whole frames.
std::uint64_t shortest_found_loop(std::uint32_t rate);

// Searches a mono signal of `frames` frames for the loop a sampler should play: at least 100 ms
// and at most `longest` frames long, within `range` or else within the sustained part that the
// envelope shows (after the attack, before the level falls away), and of the loops whose seam
// (loop_seam.hpp) lies within 1 dB of the best one found, the longest; the earliest of equally
// long ones. Where that loop's wrap clicks (loop_click.hpp, on the levels of 16 bits its frames
// round to, above clean_click_db), the next of those, then the best of each end beyond the
// slack, up to a few loops, until one does not: a clicking loop only where none tried is clean.
// Nothing found (too short a sustain, silence) is nullopt. The same signal always gives the
// same loop.
//
// Up to 256 ends are spread over the last 30% of the range; for each, the starts tried are
// where the audio before them crosses the end's level going the same way, so that waveform and
// slope match across the wrap. A candidate stops being summed as soon as it can no longer be
// chosen. Memory: the envelope (at most 32,768 values), the ends' windows (10 ms each at
// `rate`) and one block.
//
// `frames` is only what the signal is said to hold: the first pass stops at the first read
// that comes short, and the search works within the frames that pass found. It reads no
// further than one block (65,536 frames) past the signal's end, and at most about five times
// the frames the signal holds in all, whatever count it was given.
std::optional<found_loop> find_loop(
    std::uint64_t frames, std::uint32_t rate, const frame_reader& read,
    std::optional<frame_range> range = std::nullopt,
    std::uint64_t longest = std::numeric_limits<std::uint64_t>::max());

}  // namespace rondo
