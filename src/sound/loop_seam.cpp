#include "sound/loop_seam.hpp"

#include <algorithm>
#include <cmath>

#include "base/contract.hpp"
#include "sound/frames.hpp"

namespace rondo {

std::uint64_t seam_window(std::uint32_t rate, std::uint64_t loop_start, std::uint64_t loop_length) {
  return std::min({frames_for_ms(seam_window_ms, rate), loop_start, loop_length});
}

seam_meter::seam_meter(std::uint32_t rate, std::uint64_t start, std::uint64_t last)
    : start_{start}, last_{last}, window_{seam_window(rate, start, last - start + 1)} {
  expects(start <= last, "seam_meter: a loop ends before it starts");
  next_ = start_ - window_;
  before_.resize(static_cast<std::size_t>(window_));
  tail_.resize(static_cast<std::size_t>(window_));
}

void seam_meter::add(std::span<const double> frames) {
  add_at(next_, frames);
  next_ += frames.size();
}

void seam_meter::add_at(std::uint64_t first, std::span<const double> frames) {
  // For a loop from 1000 to 4999 with a window of 441, the tail begins at 4559; tail_[0] then
  // pairs with before_[0], frame 559, one loop length of 4000 earlier.
  const std::uint64_t tail = last_ + 1 - window_;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const std::uint64_t at = first + i;
    if (at + window_ < start_ || at > last_) {
      continue;
    }
    // This counts frames, not distinct positions: one fed twice counts twice and upsets
    // complete().
    ++seen_;
    if (at < start_) {
      before_[static_cast<std::size_t>(at + window_ - start_)] = frames[i];
      continue;
    }
    loop_energy_ += frames[i] * frames[i];
    if (at >= tail) {
      tail_[static_cast<std::size_t>(at - tail)] = frames[i];
    }
  }
}

double power_ratio_db(double ratio) {
  return ratio > 0.0 ? std::max(10.0 * std::log10(ratio), seam_floor_db) : seam_floor_db;
}

std::optional<double> seam_meter::seam_db() const {
  if (window_ == 0 || !complete() || !(loop_energy_ > 0.0)) {
    return std::nullopt;
  }
  // The difference pairs each of the loop's last W frames with the frame one loop length
  // before it, one of the W frames before the loop.
  double difference_energy = 0.0;
  for (std::size_t k = 0; k < tail_.size(); ++k) {
    const double difference = tail_[k] - before_[k];
    difference_energy += difference * difference;
  }
  const auto length = static_cast<double>(last_ - start_ + 1);
  const auto window = static_cast<double>(window_);
  // Each energy is divided by its own frame count, so a short window compares with a long loop:
  // means of 0.0001 and 0.01 give a ratio of 0.01, or -20 dB.
  return power_ratio_db((difference_energy / window) / (loop_energy_ / length));
}

std::optional<double> loop_seam_db(std::span<const double> signal, std::uint64_t start,
                                   std::uint64_t last, std::uint32_t rate) {
  expects(start <= last && last < signal.size(),
          "loop_seam_db: the loop does not lie in the signal");
  seam_meter meter(rate, start, last);
  // add() counts positions from first_frame(), so the span handed over has to begin exactly there.
  meter.add(signal.subspan(static_cast<std::size_t>(meter.first_frame()),
                           static_cast<std::size_t>(last - meter.first_frame() + 1)));
  return meter.seam_db();
}

}  // namespace rondo
