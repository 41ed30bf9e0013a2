#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>

#include "kvxprep/prep_plan.hpp"
#include "kvxprep/sound_input.hpp"
#include "kvxprep/work_buffers.hpp"
#include "platform/spill_file.hpp"
#include "sound/loop_resampler.hpp"
#include "sound/mono_signal.hpp"

namespace rondo {

// The ways a conversion reads its input's mono signal: in order from the first frame, block by
// block; again from any frame, by seeking where the input seeks exactly; or from a scratch copy
// of the mix where it does not. They stand apart from the conversion paths because every path,
// and the passes around one (the frame count before it, the count of samples that are not
// finite after it), read through these few.

// The frames asked of the input in one read.
inline constexpr std::size_t block_frames = 16384;

// Where the input ended before the frames a plan counted on, if it did: the conversion then
// starts again with this many.
using ended_at = std::optional<std::uint64_t>;

ended_at short_of(const prep_plan& plan, std::uint64_t read);

// What a read of the mono mix carries from block to block: the buffers it reads into, and what
// the mix makes of the samples that are not finite, with how many of them it met.
struct mono_reading {
  work_buffers& work;
  non_finite_rule rule;
  std::uint64_t non_finite = 0;
};

// A block of mono samples from the current position, at most `frames` and at most what one
// read block of the input holds: the average of the channels or the one chosen. Empty only at
// the end.
template <typename Sample>
std::span<Sample> read_mono_block(sound_input& in, std::uint32_t channels, channel_choice choice,
                                  std::size_t frames, mono_reading& reading) {
  frames = in.block_frames(frames);
  work_buffers& work = reading.work;
  if constexpr (std::is_same_v<Sample, double>) {
    const std::span<double> interleaved = sized(work.interleaved, frames * channels);
    const std::size_t got = in.read(interleaved);
    const std::span<double> mono = sized(work.mono, got);
    reading.non_finite +=
        mix_to_mono(interleaved.first(got * channels), channels, choice, mono, reading.rule);
    return mono;
  } else {
    const std::span<std::int16_t> interleaved = sized(work.interleaved_levels, frames * channels);
    const std::size_t got = in.read(interleaved);
    const std::span<std::int16_t> mono = sized(work.mono_levels, got);
    const std::uint32_t channel = choice.value_or(0);
    for (std::size_t i = 0; i < got; ++i) {
      mono[i] = interleaved[i * channels + channel];
    }
    return mono;
  }
}

// Reads the plan's frames as mono samples in blocks, handing each block to `use`, up to the
// input's end. Returns the frames read: fewer than planned where the input ended early.
template <typename Sample, typename Use>
std::uint64_t read_mono(sound_input& in, const prep_plan& plan, mono_reading& reading, Use use) {
  std::uint64_t done = 0;
  while (done < plan.frames) {
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(block_frames, plan.frames - done));
    const std::span<Sample> block =
        read_mono_block<Sample>(in, plan.channels, plan.channel, wanted, reading);
    if (block.empty()) {
      break;
    }
    use(block);
    done += block.size();
  }
  return done;
}

// The same for integer levels, which are all finite.
template <typename Use>
std::uint64_t read_mono_levels(sound_input& in, const prep_plan& plan, work_buffers& work,
                               Use use) {
  mono_reading reading{work, non_finite_rule::written};
  return read_mono<std::int16_t>(in, plan, reading, use);
}

// The mono signal read again from any frame, by seeking in the file. Frames past an early end
// read as silence, so that whatever reads on finishes on bounded work; the end is kept for the
// conversion to start again from.
class seeking_source final : public mono_source {
 public:
  seeking_source(sound_input& in, const prep_plan& plan, work_buffers& work)
      : in_(in), plan_(plan), work_(work) {}

  void read(std::uint64_t first, std::span<double> into) override;
  void read(std::uint64_t first, std::span<double> into, non_finite_rule rule);

  ended_at ended() const { return ended_; }

 private:
  sound_input& in_;
  const prep_plan& plan_;
  work_buffers& work_;
  std::uint64_t position_ = 0;
  ended_at ended_;
};

// The same frames as the measures take them.
class measured_source final : public mono_source {
 public:
  explicit measured_source(seeking_source& source) : source_(source) {}
  void read(std::uint64_t first, std::span<double> into) override;

 private:
  seeking_source& source_;
};

// The mono signal of an input that cannot seek exactly, written once to a file of its own in
// the temporary folder and read back from there.
class spilled_source final : public mono_source {
 public:
  explicit spilled_source(const std::string& input);

  void append(std::span<const double> mono);
  void read(std::uint64_t first, std::span<double> into) override;

 private:
  [[noreturn]] void fail() const;

  const std::string& input_;
  spill_file file_;
};

// The frames the input holds, decoded to the end (the declared count only bounds them), with
// its mono mix spilled on the way where `spill` is given. Leaves the input at its start.
std::uint64_t count_frames(sound_input& in, std::uint32_t channels, channel_choice choice,
                           spilled_source* spill, work_buffers& work);

// The samples that were not finite among those the output is made from, the frames of the plan
// in the channels it mixes. The conversion reads some frames several times and some not at all,
// so only an input whose reads met any is read once more, from its start, to count them.
std::uint64_t non_finite_samples(sound_input& in, const prep_plan& plan, work_buffers& work);

}  // namespace rondo
