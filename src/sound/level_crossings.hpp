#pragma once

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace rondo {

// Levels, each rising or falling, found where the audio crosses them between two frames going
// their way: a rising level in (from, to] when the audio rises from `from` to `to`, a falling one
// in [to, from) when it falls. The loop search asks this of every pair of neighbouring frames.
class level_crossings {
 public:
  // Each level with the index it stands for.
  using entry = std::pair<double, std::size_t>;
  // Some of one list's entries, in the order of their levels.
  using crossing = std::span<const entry>;

  // A level that is not a number is crossed by nothing, and is left out.
  void add(double level, bool rising, std::size_t index);
  // Sorts what add() was given; before any crossing is asked for.
  void sort();

  // By two searches of the sorted levels.
  crossing crossed(double from, double to) const;

  // The same as crossed() for one frame after the other: where the audio was stands between
  // calls, so that a step walks over only the levels it crosses and those of the other way
  // between them.
  class walker {
   public:
    explicit walker(const level_crossings& levels) : levels_{levels} {}
    // The crossings from the frame before (the one the walk was last given) to `to`; none for
    // the first frame.
    crossing step(double to);

   private:
    const level_crossings& levels_;
    bool placed_ = false;
    double at_ = 0.0;
    std::size_t rising_above_ = 0;       // the first rising level above at_
    std::size_t falling_not_below_ = 0;  // the first falling level at or above at_
  };

 private:
  std::size_t first_rising_above(double level) const;
  std::size_t first_falling_not_below(double level) const;

  std::vector<entry> rising_;
  std::vector<entry> falling_;
};

}  // namespace rondo
