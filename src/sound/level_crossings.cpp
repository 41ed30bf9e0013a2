#include "sound/level_crossings.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rondo {

void level_crossings::add(double level, bool rising, std::size_t index) {
  if (!std::isnan(level)) {
    (rising ? rising_ : falling_).emplace_back(level, index);
  }
}

void level_crossings::sort() {
  std::sort(rising_.begin(), rising_.end());
  std::sort(falling_.begin(), falling_.end());
}

std::size_t level_crossings::first_rising_above(double level) const {
  return static_cast<std::size_t>(
      std::upper_bound(rising_.begin(), rising_.end(),
                       entry(level, std::numeric_limits<std::size_t>::max())) -
      rising_.begin());
}

std::size_t level_crossings::first_falling_not_below(double level) const {
  return static_cast<std::size_t>(
      std::lower_bound(falling_.begin(), falling_.end(), entry(level, std::size_t{0})) -
      falling_.begin());
}

level_crossings::crossing level_crossings::crossed(double from, double to) const {
  if (from < to) {
    const std::size_t first = first_rising_above(from);
    return std::span(rising_).subspan(first, first_rising_above(to) - first);
  }
  if (from > to) {
    const std::size_t first = first_falling_not_below(to);
    return std::span(falling_).subspan(first, first_falling_not_below(from) - first);
  }
  return {};
}

level_crossings::crossing level_crossings::walker::step(double to) {
  const std::vector<entry>& rising = levels_.rising_;
  const std::vector<entry>& falling = levels_.falling_;
  const double from = at_;
  const bool placed = placed_;
  at_ = to;
  placed_ = true;
  if (std::isnan(to)) {
    return {};
  }
  if (!placed || std::isnan(from)) {
    // Nothing to walk from: the places are searched for.
    rising_above_ = levels_.first_rising_above(to);
    falling_not_below_ = levels_.first_falling_not_below(to);
    return {};
  }
  if (from < to) {
    const std::size_t first = rising_above_;
    while (rising_above_ < rising.size() && rising[rising_above_].first <= to) {
      ++rising_above_;
    }
    while (falling_not_below_ < falling.size() && falling[falling_not_below_].first < to) {
      ++falling_not_below_;
    }
    return std::span(rising).subspan(first, rising_above_ - first);
  }
  if (from > to) {
    const std::size_t stop = falling_not_below_;
    while (falling_not_below_ > 0 && falling[falling_not_below_ - 1].first >= to) {
      --falling_not_below_;
    }
    while (rising_above_ > 0 && rising[rising_above_ - 1].first > to) {
      --rising_above_;
    }
    return std::span(falling).subspan(falling_not_below_, stop - falling_not_below_);
  }
  return {};
}

}  // namespace rondo
