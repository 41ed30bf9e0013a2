#include "kvxprep/faded_tail.hpp"

#include <algorithm>

#include "sound/loop_crossfade.hpp"

namespace rondo {

faded_tail::faded_tail(mono_source& source, source_loop loop, std::uint64_t frames,
                       const std::string& input)
    : first_{loop.last + 1 - frames}, frames_{frames} {
  const std::uint64_t before_first = loop.start - frames;
  std::vector<double> tail;
  std::vector<double> before;
  const auto read_halves = [&](std::uint64_t at) {
    const auto count = static_cast<std::size_t>(std::min(fade_block_frames, frames - at));
    tail.resize(count);
    before.resize(count);
    source.read(before_first + at, before);
    source.read(first_ + at, tail);
  };
  halves_sums sums;
  for (std::uint64_t at = 0; at < frames; at += fade_block_frames) {
    read_halves(at);
    sums.add(tail, before);
  }
  const fade_shape shape = fade_shape_for(sums.correlation());
  if (frames > held_frames) {
    spilled_.emplace(input);
  }
  for (std::uint64_t at = 0; at < frames; at += fade_block_frames) {
    read_halves(at);
    for (std::size_t k = 0; k < tail.size(); ++k) {
      tail[k] = faded_frame(at + k, frames, shape, tail[k], before[k]);
    }
    if (spilled_) {
      spilled_->append(tail);
    } else {
      held_.insert(held_.end(), tail.begin(), tail.end());
    }
  }
}

void faded_tail::lay_over(std::uint64_t at, std::span<double> block) const {
  const std::uint64_t from = std::max(at, first_);
  const std::uint64_t to = std::min(at + block.size(), first_ + frames_);
  if (from >= to) {
    return;
  }
  const std::span<double> faded =
      block.subspan(static_cast<std::size_t>(from - at), static_cast<std::size_t>(to - from));
  if (spilled_) {
    spilled_->read(from - first_, faded);
  } else {
    const auto held = std::span(held_).subspan(static_cast<std::size_t>(from - first_));
    std::copy_n(held.begin(), faded.size(), faded.begin());
  }
}

}  // namespace rondo
