#include "kvxprep/loop_layout.hpp"

#include <algorithm>
#include <stdexcept>

#include "kvxprep/frame_scaling.hpp"

namespace rondo {

loop_layout converted_loop(source_loop loop, std::uint32_t in_rate, std::uint32_t out_rate) {
  if (loop.last < loop.start) {
    throw std::invalid_argument("converted_loop: loop ends before it starts");
  }
  // A loop shorter than one output frame still keeps one frame to jump back to.
  return {scaled_frames(loop.start, in_rate, out_rate),
          std::max<std::uint64_t>(1, scaled_frames(loop_length(loop), in_rate, out_rate))};
}

}  // namespace rondo
