#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rondo {

// The lowest and highest sample in each column of the picture, fed the samples (in [-1, 1]) in
// order, in any blocks: memory for the columns, whatever the length.
class waveform_outline {
 public:
  waveform_outline(std::uint64_t frames, std::size_t columns);

  void add(std::span<const double> samples);

  std::uint64_t frames() const { return frames_; }
  std::size_t columns() const { return low_.size(); }
  // Columns that no sample fell in (more columns than frames) stay empty.
  bool empty(std::size_t column) const { return low_[column] > high_[column]; }
  double low(std::size_t column) const { return low_[column]; }
  double high(std::size_t column) const { return high_[column]; }

 private:
  std::uint64_t frames_;
  std::uint64_t next_ = 0;
  std::vector<double> low_;
  std::vector<double> high_;
};

// The wrap magnified: the loop's last frames, then its first ones, as the sampler plays them.
struct wrap_view {
  std::vector<double> loop_end;
  std::vector<double> loop_start;
};

struct picture_loop {
  std::uint64_t start;
  std::uint64_t last;  // inclusive
};

// The frames on each side of the wrap that the picture magnifies: 5 ms, at most the loop.
std::uint64_t wrap_view_frames(std::uint32_t rate, std::uint64_t loop_length);

// Where things lie in the picture, in its own units (pixels of a 960 × 320 picture).
namespace picture_layout {
inline constexpr double width = 960;
inline constexpr double height = 320;
inline constexpr double wave_left = 10;
inline constexpr double wave_width = 620;
inline constexpr double wrap_left = 650;
inline constexpr double wrap_width = 300;
inline constexpr double middle = 175;  // the zero line
inline constexpr double half = 125;    // full scale above and below it
inline constexpr std::size_t columns = 620;
// The time scales' ticks lie at least this far apart.
inline constexpr double least_tick_spacing = 40;
}  // namespace picture_layout

// The SVG text: the title (UTF-8; anything else in it is repaired, control characters are
// shown as escapes, and what XML 1.0 forbids becomes U+FFFD), the whole waveform with
// the loop region shaded and its start and end marked, and beside it the wrap, when there is a
// loop. The wrap is drawn at the level around it, its height labelled in dBFS, since a click
// on the full-scale axis is a few pixels beside the wave's own wiggles. With a known rate,
// the waveform has a scale of seconds below it and the wrap one of milliseconds from the wrap.
// Its texts are in the messages' language.
std::string loop_picture_svg(std::string_view title, const waveform_outline& outline,
                             const std::optional<picture_loop>& loop,
                             const std::optional<wrap_view>& wrap,
                             std::optional<std::uint32_t> rate);

}  // namespace rondo
