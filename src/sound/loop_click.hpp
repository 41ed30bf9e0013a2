#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace rondo {

// The shortest loop whose step has a figure: below it, the few frames inside say nothing about
// how sharply the loop moves on its own.
inline constexpr std::uint64_t click_loop_frames = 8;

// A step at the wrap above this is one the loop's own motion does not explain: a loop whose step
// is no higher plays on without a click.
inline constexpr double clean_click_db = 0.0;

// How sharply a loop from `start` to `last` (inclusive) moves at its wrap, against how sharply it
// moves on its own, in dB: with d[n] = x[n] - 2x[n-1] + x[n-2], the larger |d| of the two frames
// played after the wrap (x[start] after x[last-1], x[last]; x[start+1] after x[last],
// x[start]), over the 99.9th percentile of |d| for n = start+2 ... last. Above 0 dB the wrap
// bends more sharply than the loop does anywhere but in its rarest moments: a step a listener
// hears as a click. The seam figure cannot say this of an evolving tone, whose two sides are
// never alike.
//
// Measured on integer levels, as they are written: |d| is at most 4 × 32768, so a histogram of
// its values gives the exact percentile (nearest rank: the ceil(0.999 N)-th smallest of the N
// values) in bounded memory, in one pass. A percentile of 0 counts as one level step, so that a
// wrap that moves where the loop hardly ever does still has a figure.
//
// Fed the loop's frames in order, in any blocks, from the first on; frames outside the loop are
// ignored, so the frames before it may come at any time.
class click_meter {
 public:
  click_meter(std::uint64_t start, std::uint64_t last);

  bool complete() const { return next_ == last_ + 1; }

  // Levels of frames [first, first + levels.size()).
  void add_at(std::uint64_t first, std::span<const std::int16_t> levels);

  // Undefined (nullopt) for a loop under click_loop_frames, where every |d| is 0 (inside and at
  // the wrap: a silent or a constant loop), and until every frame of the loop has been added.
  std::optional<double> click_db() const;

 private:
  void count(std::uint32_t magnitude);

  std::uint64_t start_;
  std::uint64_t last_;
  std::uint64_t next_;  // the loop frame the next level of the loop is
  std::int32_t first_two_[2] = {0, 0};
  std::int32_t last_two_[2] = {0, 0};  // x[n-2], x[n-1] of the next frame n
  // How many |d| inside the loop have each value, up to the largest seen.
  std::vector<std::uint64_t> magnitudes_;
};

// The figure for a loop of levels held whole; expects start <= last < levels.size().
std::optional<double> loop_click_db(std::span<const std::int16_t> levels, std::uint64_t start,
                                    std::uint64_t last);

}  // namespace rondo
