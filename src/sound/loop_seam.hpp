#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace rondo {

// The frames on each side of the wrap that the seam figure compares: seam_window_ms at the
// rate, to the nearest frame, but never more than the audio before the loop or the loop itself.
// The loop search compares windows of the same length.
inline constexpr std::uint32_t seam_window_ms = 10;
std::uint64_t seam_window(std::uint32_t rate, std::uint64_t loop_start, std::uint64_t loop_length);

// The figure reported for a wrap whose two sides do not differ at all, instead of minus
// infinity: lower than any difference of one level in 32 bits could give.
inline constexpr double seam_floor_db = -200.0;

// How cleanly a loop from `start` to `last` (inclusive) joins, in dB: the rms of the difference
// between the audio that arrives at the wrap (the loop's last W frames) and the audio that
// arrives at the loop start (the W frames before it), over the rms of the loop. 0 dB or more is
// a plain click; a clean loop of a recording reaches -20 to -40 dB.
//
// Fed the frames from first_frame() to `last`, each once, in any blocks and in any order; it
// keeps only the W frames on each side of the wrap, so a loop of any length is measured in a
// few kilobytes. Frames outside them are ignored.
class seam_meter {
 public:
  seam_meter(std::uint32_t rate, std::uint64_t start, std::uint64_t last);

  std::uint64_t window() const { return window_; }
  std::uint64_t first_frame() const { return start_ - window_; }
  bool complete() const { return seen_ == window_ + (last_ - start_ + 1); }

  // The frames that follow those added before, from first_frame() on.
  void add(std::span<const double> frames);
  // The frames from position `first` on.
  void add_at(std::uint64_t first, std::span<const double> frames);

  // Undefined (nullopt) where W = 0 (a loop from frame 0), where the loop is silent, and until
  // every frame up to `last` has been added.
  std::optional<double> seam_db() const;

 private:
  std::uint64_t start_;
  std::uint64_t last_;
  std::uint64_t window_;
  std::uint64_t next_;  // the position of the next frame add() adds
  std::uint64_t seen_ = 0;
  std::vector<double> before_;  // the W frames before the loop
  std::vector<double> tail_;    // the loop's last W frames
  double loop_energy_ = 0.0;
};

// The figure for a loop of a signal held whole; expects start <= last < signal.size().
std::optional<double> loop_seam_db(std::span<const double> signal, std::uint64_t start,
                                   std::uint64_t last, std::uint32_t rate);

// 10·log10 of a ratio of powers, with a ratio of 0 at the floor above.
double power_ratio_db(double ratio);

}  // namespace rondo
