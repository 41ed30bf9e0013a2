#include "kvxprep/loop_finding.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "kvxprep/prep_plan.hpp"
#include "kvxprep/sound_readers.hpp"
#include "sound/mono_signal.hpp"

namespace rondo {

namespace {

// The search reads mostly forward: a pass over the file, a few hundred frames at each end it
// tries, passes from where the starts begin, and the loop it chooses. The frames read last stay
// at hand, so that a short step back reads nothing again; a longer step either way seeks where
// the input seeks exactly.
constexpr std::uint64_t kept_frames = std::uint64_t{1} << 17;

class mono_reader {
 public:
  mono_reader(sound_input& in, const sound_info& info, channel_choice channel)
      : in_{in}, channels_{info.channels}, channel_{channel} {}

  // The frames of `out` the input holds; past its end, silence.
  std::size_t read(std::uint64_t first, std::span<double> out) {
    // A seek past the end would fail: the file is not asked again for what it does not hold.
    if (ended_ && first >= *ended_) {
      std::fill(out.begin(), out.end(), 0.0);
      return 0;
    }
    // Lossy or damaged data is read again from the start, and only to go back.
    const bool seeks = in_.seeks_exactly() && !in_.damage();
    if (first < kept_first_ || (seeks && first > next_ + kept_frames)) {
      const std::uint64_t from = seeks ? first : 0;
      in_.seek(from);
      kept_.clear();
      kept_first_ = from;
      next_ = from;
    }
    while (next_ < first + out.size()) {
      advance();
    }
    const auto from = static_cast<std::ptrdiff_t>(first - kept_first_);
    std::copy(kept_.begin() + from, kept_.begin() + from + static_cast<std::ptrdiff_t>(out.size()),
              out.begin());
    return ended_ ? static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), *ended_ - first))
                  : out.size();
  }

 private:
  // One read block of the input; past its end, silence.
  void advance() {
    const std::size_t frames = in_.block_frames(block_frames);
    interleaved_.resize(frames * channels_);
    mono_.resize(frames);
    const std::size_t got = ended_ && next_ >= *ended_ ? 0 : in_.read(std::span(interleaved_));
    if (got < frames && !ended_) {
      ended_ = next_ + got;
    }
    std::fill(mono_.begin(), mono_.end(), 0.0);
    mix_to_mono(std::span<const double>(interleaved_).first(got * channels_), channels_, channel_,
                std::span(mono_).first(got), non_finite_rule::measured);
    // What is kept is dropped down to kept_frames once it holds twice that, so that each frame is
    // moved about once.
    if (kept_.size() + frames > 2 * kept_frames) {
      const std::size_t drop = kept_.size() - std::min(kept_.size(), kept_frames);
      kept_.erase(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(drop));
      kept_first_ += drop;
    }
    kept_.insert(kept_.end(), mono_.begin(), mono_.end());
    next_ += frames;
  }

  sound_input& in_;
  std::uint32_t channels_;
  channel_choice channel_;
  std::vector<double> interleaved_;
  std::vector<double> mono_;
  std::vector<double> kept_;  // frames kept_first_ to next_ - 1
  std::uint64_t kept_first_ = 0;
  std::uint64_t next_ = 0;
  std::optional<std::uint64_t> ended_;  // where the reads of the input gave no more
};

}  // namespace

std::optional<found_loop> find_input_loop(sound_input& in, const sound_info& info,
                                          const prep_options& options) {
  // What the plan refuses is not searched: its frame count may never have been counted, and the
  // ends' windows grow with the rate, which only the plan's range keeps within the job's memory.
  if (info.frames == 0 || info.channels == 0 || !accepted_input_rate(info.rate) ||
      (options.channel && *options.channel >= info.channels)) {
    return std::nullopt;
  }
  mono_reader reader(in, info, options.channel);
  std::optional<frame_range> range;
  if (options.find_loop && options.find_loop->range) {
    const auto [from, to] = *options.find_loop->range;
    if (from >= info.frames) {
      return std::nullopt;
    }
    range = frame_range{from, std::min(to, info.frames - 1)};
  }
  // A bound past 2^53 frames holds every loop a file can have.
  const double longest = std::floor(options.loop_max_seconds * info.rate);
  const std::optional<found_loop> found = find_loop(
      info.frames, info.rate,
      [&](std::uint64_t first, std::span<double> out) { return reader.read(first, out); }, range,
      longest < 0x1p53 ? static_cast<std::uint64_t>(longest) : std::uint64_t{1} << 53U);
  in.rewind();
  return found;
}

}  // namespace rondo
