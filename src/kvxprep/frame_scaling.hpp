#pragma once

#include <cstdint>

namespace rondo {

// frames × out_rate / in_rate, rounded half up: the one rounding rule for every length and
// address that a change of rate moves. Integer arithmetic, so the caller and every resampler
// agree on the count to the frame. Throws std::overflow_error if the result does not fit.
std::uint64_t scaled_frames(std::uint64_t frames, std::uint32_t in_rate, std::uint32_t out_rate);

}  // namespace rondo
