#include "sound/loop_click.hpp"

#include <algorithm>
#include <cstdlib>

#include "base/contract.hpp"
#include "sound/loop_seam.hpp"

namespace rondo {

namespace {

std::uint32_t bend(std::int32_t now, std::int32_t before, std::int32_t earlier) {
  return static_cast<std::uint32_t>(std::abs(now - 2 * before + earlier));
}

}  // namespace

click_meter::click_meter(std::uint64_t start, std::uint64_t last)
    : start_{start}, last_{last}, next_{start} {
  expects(start <= last, "click_meter: a loop ends before it starts");
}

void click_meter::count(std::uint32_t magnitude) {
  if (magnitude >= magnitudes_.size()) {
    // Doubling keeps the resizes few; no |d| of 16-bit levels exceeds 4 × 32768.
    constexpr std::size_t most = 4 * 32768 + 1;
    magnitudes_.resize(
        std::min(most, std::max<std::size_t>(magnitude + 1, 2 * magnitudes_.size())));
  }
  ++magnitudes_[magnitude];
}

void click_meter::add_at(std::uint64_t first, std::span<const std::int16_t> levels) {
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const std::uint64_t at = first + i;
    if (at < start_ || at > last_) {
      continue;
    }
    expects(at == next_, "click_meter: the loop's frames come in order, each once");
    const std::int32_t level = levels[i];
    const std::uint64_t into = at - start_;
    if (into < 2) {
      first_two_[into] = level;
    } else {
      count(bend(level, last_two_[1], last_two_[0]));
    }
    last_two_[0] = last_two_[1];
    last_two_[1] = level;
    ++next_;
  }
}

std::optional<double> click_meter::click_db() const {
  if (last_ - start_ + 1 < click_loop_frames || !complete()) {
    return std::nullopt;
  }
  // x[last-1], x[last] are the two levels before the next frame, which as played is x[start].
  const std::uint32_t wrap = std::max(bend(first_two_[0], last_two_[1], last_two_[0]),
                                      bend(first_two_[1], first_two_[0], last_two_[1]));
  if (wrap == 0 && magnitudes_.size() <= 1) {
    return std::nullopt;
  }
  std::uint64_t values = 0;
  for (const std::uint64_t n : magnitudes_) {
    values += n;
  }
  // ceil(0.999 N) = N - floor(N / 1000), in integers.
  const std::uint64_t rank = values - values / 1000;
  std::uint64_t seen = 0;
  std::uint32_t percentile = 0;
  while (seen + magnitudes_[percentile] < rank) {
    seen += magnitudes_[percentile];
    ++percentile;
  }
  const double ratio = static_cast<double>(wrap) / static_cast<double>(std::max(percentile, 1U));
  return power_ratio_db(ratio * ratio);
}

std::optional<double> loop_click_db(std::span<const std::int16_t> levels, std::uint64_t start,
                                    std::uint64_t last) {
  expects(start <= last && last < levels.size(),
          "loop_click_db: the loop does not lie in the levels");
  click_meter meter(start, last);
  meter.add_at(start, levels.subspan(static_cast<std::size_t>(start),
                                     static_cast<std::size_t>(last - start + 1)));
  return meter.click_db();
}

}  // namespace rondo
