#pragma once

#include <cstdint>

namespace rondo {

// frames × out_rate / in_rate, rounded half up: the one rounding rule for every length and
// address that a change of rate moves. Integer arithmetic, so the caller and every resampler
// agree on the count to the frame. Throws std::overflow_error if the result does not fit.
std::uint64_t scaled_frames(std::uint64_t frames, std::uint32_t in_rate, std::uint32_t out_rate);

// round(ms × rate / 1000) frames: the one rounding rule for a duration given in milliseconds.
constexpr std::uint64_t frames_for_ms(std::uint32_t milliseconds, std::uint32_t rate) {
  return (std::uint64_t{milliseconds} * rate + 500) / 1000;
}

// A sampler loop: playback runs to `last` and jumps back to `start`, forever.
struct source_loop {
  std::uint64_t start;
  std::uint64_t last;  // inclusive
};

// Where the loop lies after a change of rate, converted as `repeats` whole repeats of itself
// (which play as the same loop, but give the rounding of its length more frames to spread over).
struct loop_layout {
  std::uint64_t start;   // round(start × r): also the number of frames before the loop
  std::uint64_t length;  // round(repeats × length × r), at least 1
};

constexpr std::uint64_t loop_length(source_loop loop) {
  return loop.last - loop.start + 1;
}

// Expects repeats >= 1; throws std::overflow_error if the repeats' frames do not fit.
loop_layout converted_loop(source_loop loop, std::uint32_t in_rate, std::uint32_t out_rate,
                           std::uint32_t repeats);

}  // namespace rondo
