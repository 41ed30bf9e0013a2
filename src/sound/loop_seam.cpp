#include "sound/loop_seam.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace rondo {

std::uint64_t seam_window(std::uint32_t rate, std::uint64_t loop_start, std::uint64_t loop_length) {
  const std::uint64_t ten_ms = (std::uint64_t{rate} + 50) / 100;
  return std::min({ten_ms, loop_start, loop_length});
}

seam_meter::seam_meter(std::uint32_t rate, std::uint64_t start, std::uint64_t last)
    : start_{start}, last_{last}, window_{seam_window(rate, start, last - start + 1)} {
  if (last < start) {
    throw std::invalid_argument("seam_meter: a loop ends before it starts");
  }
  next_ = start_ - window_;
}

void seam_meter::add(std::span<const double> frames) {
  // The difference pairs each of the loop's last W frames with the frame one loop length before
  // it, which is one of the W frames kept from before the loop.
  const std::uint64_t tail = last_ - window_ + 1;
  for (const double value : frames) {
    if (next_ > last_) {
      return;
    }
    if (next_ < start_) {
      before_.push_back(value);
    } else {
      loop_energy_ += value * value;
      if (next_ >= tail) {
        const double difference = value - before_[static_cast<std::size_t>(next_ - tail)];
        difference_energy_ += difference * difference;
      }
    }
    ++next_;
  }
}

void seam_meter::add_at(std::uint64_t first, std::span<const double> frames) {
  const std::uint64_t skipped = first_frame() > first ? first_frame() - first : 0;
  if (skipped < frames.size()) {
    add(frames.subspan(static_cast<std::size_t>(skipped)));
  }
}

double power_ratio_db(double ratio) {
  return ratio > 0.0 ? std::max(10.0 * std::log10(ratio), seam_floor_db) : seam_floor_db;
}

std::optional<double> seam_meter::seam_db() const {
  if (window_ == 0 || !complete() || !(loop_energy_ > 0.0)) {
    return std::nullopt;
  }
  const auto length = static_cast<double>(last_ - start_ + 1);
  const auto window = static_cast<double>(window_);
  return power_ratio_db((difference_energy_ / window) / (loop_energy_ / length));
}

std::optional<double> loop_seam_db(std::span<const double> signal, std::uint64_t start,
                                   std::uint64_t last, std::uint32_t rate) {
  if (start > last || last >= signal.size()) {
    throw std::invalid_argument("loop_seam_db: the loop does not lie in the signal");
  }
  seam_meter meter(rate, start, last);
  meter.add(signal.subspan(static_cast<std::size_t>(meter.first_frame()),
                           static_cast<std::size_t>(last - meter.first_frame() + 1)));
  return meter.seam_db();
}

}  // namespace rondo
