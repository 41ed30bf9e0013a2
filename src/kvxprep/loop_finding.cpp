#include "kvxprep/loop_finding.hpp"

#include <algorithm>
#include <vector>

#include "sound/mono_signal.hpp"

namespace rondo {

namespace {

// The search reads mostly forward, going back to where a pass begins and, for each end it
// tries, a few hundred frames. The frames read last stay at hand, so that only the start of a
// pass reads the input again from its beginning.
constexpr std::uint64_t kept_frames = std::uint64_t{1} << 17;
constexpr std::size_t block_frames = 16384;

class mono_reader {
 public:
  mono_reader(sound_input& in, const sound_info& info, channel_choice channel)
      : in_{in}, channels_{info.channels}, channel_{channel} {}

  void read(std::uint64_t first, std::span<double> out) {
    if (first < kept_first_) {
      in_.rewind();
      kept_.clear();
      kept_first_ = 0;
      next_ = 0;
    }
    while (next_ < first + out.size()) {
      advance();
    }
    const auto from = static_cast<std::ptrdiff_t>(first - kept_first_);
    std::copy(kept_.begin() + from, kept_.begin() + from + static_cast<std::ptrdiff_t>(out.size()),
              out.begin());
  }

 private:
  // One read block of the input; past its end, silence.
  void advance() {
    const std::size_t frames = in_.block_frames(block_frames);
    interleaved_.resize(frames * channels_);
    mono_.resize(frames);
    const std::size_t got = in_.read(std::span(interleaved_));
    std::fill(mono_.begin(), mono_.end(), 0.0);
    mix_to_mono(std::span<const double>(interleaved_).first(got * channels_), channels_, channel_,
                std::span(mono_).first(got), non_finite_rule::measured);
    kept_.insert(kept_.end(), mono_.begin(), mono_.end());
    next_ += frames;
    if (kept_.size() > kept_frames + block_frames) {
      const std::size_t drop = kept_.size() - static_cast<std::size_t>(kept_frames);
      kept_.erase(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(drop));
      kept_first_ += drop;
    }
  }

  sound_input& in_;
  std::uint32_t channels_;
  channel_choice channel_;
  std::vector<double> interleaved_;
  std::vector<double> mono_;
  std::vector<double> kept_;  // frames kept_first_ to next_ - 1
  std::uint64_t kept_first_ = 0;
  std::uint64_t next_ = 0;
};

}  // namespace

std::optional<found_loop> find_input_loop(sound_input& in, const sound_info& info,
                                          const prep_options& options) {
  if (info.frames == 0 || info.channels == 0 ||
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
  const std::optional<found_loop> found = find_loop(
      info.frames, info.rate,
      [&](std::uint64_t first, std::span<double> out) { reader.read(first, out); }, range);
  in.rewind();
  return found;
}

}  // namespace rondo
