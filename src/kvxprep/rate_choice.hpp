#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "sound/frames.hpp"

namespace rondo {

// The accepted rate nearest input_rate; of two equally near, the higher. `accepted` must not be
// empty and need not be sorted.
std::uint32_t nearest_rate(std::span<const std::uint32_t> accepted, std::uint32_t input_rate);

// What the body is made from: `frames` mono input frames, or, with a loop, the frames up to the
// loop's last one (the frames behind it are not part of the body).
struct body_source {
  std::uint64_t frames;
  std::optional<source_loop> loop;
};

// The body's frame count after conversion to out_rate, its loop converted as it is, once: the
// rate is chosen for the loop as the input holds it, and repeats of it then take what is left.
std::uint64_t body_frames(const body_source& body, std::uint32_t in_rate, std::uint32_t out_rate);

struct rate_fit {
  std::optional<std::uint32_t> rate;  // none when the body fits at no accepted rate
  std::uint64_t bytes;                // the body's size at `rate`, or else at the lowest rate
};

// The highest accepted rate not above `chosen` at which the body takes at most `budget` bytes.
rate_fit fit_rate(std::span<const std::uint32_t> accepted, std::uint32_t chosen,
                  std::uint32_t in_rate, const body_source& body, std::uint32_t bytes_per_sample,
                  std::uint64_t budget);

// The most whole repeats a loop is converted as. A loop of n output frames is off by at most
// 1200 × log2(1 + 1/(2n)) cents, so more than 1 cent only below 866 output frames: 64 repeats
// bring every loop of 14 output frames or more within 1 cent, and add at most 64 × 866 frames
// (108 KiB at 16 bits) where they are needed at the default bound.
inline constexpr std::uint32_t most_loop_repeats = 64;

// How far the pitch of a loop of loop_frames input frames moves, in cents (positive when it
// plays higher), when it is converted to out_rate as `repeats` whole repeats of itself: k × L
// frames become L' = round(k × L × r) frames, so it plays at (r × k × L / L') times its
// frequency. Expects loop_frames >= 1 and repeats >= 1.
double loop_cents(std::uint64_t loop_frames, std::uint32_t in_rate, std::uint32_t out_rate,
                  std::uint32_t repeats);

struct loop_tuning {
  std::uint32_t repeats;
  double cents;  // as loop_cents gives it for those repeats

  friend bool operator==(const loop_tuning&, const loop_tuning&) = default;
};

// The fewest repeats, from 1 to `most`, that keep the loop's pitch within bound_cents; where none
// does, those that move it least (the fewest of equally good ones). Expects most >= 1.
loop_tuning tune_loop(std::uint64_t loop_frames, std::uint32_t in_rate, std::uint32_t out_rate,
                      double bound_cents, std::uint32_t most);

}  // namespace rondo
