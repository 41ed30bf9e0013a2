#include "kvxprep/streamed_conversion.hpp"

#include <cstdint>
#include <span>

#include "kvxprep/level_maker.hpp"
#include "sound/mono_signal.hpp"
#include "sound/stream_resampler.hpp"

namespace rondo {

namespace {

// The blocks of a read in order from the first frame, with the faded frames in place.
class faded_blocks {
 public:
  explicit faded_blocks(const std::optional<faded_tail>& fade) : fade_(fade) {}
  std::span<double> operator()(std::span<double> block) {
    if (fade_) {
      fade_->lay_over(position_, block);
    }
    position_ += block.size();
    return block;
  }

 private:
  const std::optional<faded_tail>& fade_;
  std::uint64_t position_ = 0;
};

// The plan's frames read in order, faded, resampled and handed to `use` as they come out, up
// to the end of the output; or where the input ended early.
template <typename Use>
ended_at resample_streamed(sound_input& in, const prep_plan& plan,
                           const std::optional<faded_tail>& fade, mono_reading reading, Use use) {
  stream_resampler resampler(plan.in_rate, plan.out_rate);
  faded_blocks faded(fade);
  const std::uint64_t read = read_mono<double>(
      in, plan, reading, [&](std::span<double> block) { resampler.process(faded(block), use); });
  if (const ended_at ended = short_of(plan, read)) {
    return ended;
  }
  resampler.finish(use);
  return std::nullopt;
}

}  // namespace

measured_peak streamed_peak(sound_input& in, const prep_plan& plan,
                            const std::optional<faded_tail>& fade, work_buffers& work) {
  peak_tracker peak;
  if (const ended_at ended =
          resample_streamed(in, plan, fade, {work, non_finite_rule::measured},
                            [&](std::span<const double> samples) { peak.add(samples); })) {
    return {0.0, ended};
  }
  in.rewind();
  return {peak.peak(), std::nullopt};
}

ended_at convert_streamed(sound_input& in, const prep_plan& plan, body_writer& out,
                          const std::optional<faded_tail>& fade, conversion_measures& measures,
                          work_buffers& work) {
  double gain = plan.gain;
  if (plan.normalize) {
    const measured_peak first = streamed_peak(in, plan, fade, work);
    if (first.ended) {
      return first.ended;
    }
    gain = normalize_gain(first.peak);
  }
  level_maker levels(plan, gain, measures, work);
  std::uint64_t made = 0;
  return resample_streamed(in, plan, fade, {work, non_finite_rule::written},
                           [&](std::span<const double> samples) {
                             out.write(levels.levels_at(made, samples));
                             made += samples.size();
                           });
}

}  // namespace rondo
