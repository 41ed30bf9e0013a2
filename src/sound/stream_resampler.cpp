#include "sound/stream_resampler.hpp"

#include <stdexcept>

#include "sound/frames.hpp"

namespace rondo {

stream_resampler::stream_resampler(std::uint32_t in_rate, std::uint32_t out_rate)
    : in_rate_{in_rate}, out_rate_{out_rate} {
  if (in_rate == 0 || out_rate == 0) {
    throw std::invalid_argument("stream_resampler: zero rate");
  }
  if (in_rate != out_rate) {
    session_.emplace(in_rate, out_rate);
  }
}

std::span<const double> stream_resampler::process(std::span<const double> in) {
  if (finished_) {
    throw std::logic_error("stream_resampler: input after the end");
  }
  block_.clear();
  frames_in_ += in.size();
  if (session_) {
    session_->feed(in, block_);
  } else {
    block_.assign(in.begin(), in.end());
  }
  return emit();
}

std::span<const double> stream_resampler::finish() {
  if (finished_) {
    throw std::logic_error("stream_resampler: finished twice");
  }
  finished_ = true;
  block_.clear();
  if (session_) {
    session_->drain(block_);
  }
  const std::uint64_t total = scaled_frames(frames_in_, in_rate_, out_rate_);
  if (frames_out_ + block_.size() > total) {
    block_.resize(static_cast<std::size_t>(total - frames_out_));
  } else {
    block_.resize(static_cast<std::size_t>(total - frames_out_), 0.0);
  }
  return emit();
}

std::span<const double> stream_resampler::emit() {
  // The filter's delay keeps the output of every block behind the count of the input so far,
  // so the total is only ever trimmed or padded in finish().
  if (!finished_ && frames_out_ + block_.size() > scaled_frames(frames_in_, in_rate_, out_rate_)) {
    throw std::logic_error("stream_resampler: output ahead of the input");
  }
  frames_out_ += block_.size();
  return block_;
}

}  // namespace rondo
