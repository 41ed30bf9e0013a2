#include "sound/stream_resampler.hpp"

#include "base/contract.hpp"
#include "sound/frames.hpp"

namespace rondo {

stream_resampler::stream_resampler(std::uint32_t in_rate, std::uint32_t out_rate)
    : in_rate_{in_rate}, out_rate_{out_rate} {
  expects(in_rate != 0 && out_rate != 0, "stream_resampler: zero rate");
  if (in_rate != out_rate) {
    session_.emplace(in_rate, out_rate);
  }
}

std::uint64_t stream_resampler::total_frames() const {
  // Grows with frames_in_, so it is final only in finish().
  return scaled_frames(frames_in_, in_rate_, out_rate_);
}

}  // namespace rondo
