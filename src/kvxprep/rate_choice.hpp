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

// The body's frame count after conversion to out_rate.
std::uint64_t body_frames(const body_source& body, std::uint32_t in_rate, std::uint32_t out_rate);

struct rate_fit {
  std::optional<std::uint32_t> rate;  // none when the body fits at no accepted rate
  std::uint64_t bytes;                // the body's size at `rate`, or else at the lowest rate
};

// The highest accepted rate not above `chosen` at which the body takes at most `budget` bytes.
rate_fit fit_rate(std::span<const std::uint32_t> accepted, std::uint32_t chosen,
                  std::uint32_t in_rate, const body_source& body, std::uint32_t bytes_per_sample,
                  std::uint64_t budget);

}  // namespace rondo
