#include "kvxprep/looped_conversion.hpp"

#include <cstdint>
#include <span>

#include "kvxprep/level_maker.hpp"
#include "kvxprep/streamed_conversion.hpp"
#include "sound/mono_signal.hpp"

namespace rondo {

namespace {

// The source with the faded frames laid over it, where the loop is crossfaded.
class faded_source final : public mono_source {
 public:
  faded_source(mono_source& source, const std::optional<faded_tail>& tail)
      : source_(source), tail_(tail) {}
  void read(std::uint64_t first, std::span<double> into) override {
    source_.read(first, into);
    if (tail_) {
      tail_->lay_over(first, into);
    }
  }

 private:
  mono_source& source_;
  const std::optional<faded_tail>& tail_;
};

class peak_output final : public placed_output {
 public:
  void put(std::uint64_t /*first*/, std::span<const double> samples) override {
    peak_.add(samples);
  }
  double peak() const { return peak_.peak(); }

 private:
  peak_tracker peak_;
};

class level_output final : public placed_output {
 public:
  level_output(body_writer& out, const prep_plan& plan, double gain, conversion_measures& measures,
               work_buffers& work)
      : out_(out), levels_(plan, gain, measures, work) {}
  void put(std::uint64_t first, std::span<const double> samples) override {
    out_.write_at(first, levels_.levels_at(first, samples));
  }

 private:
  body_writer& out_;
  level_maker levels_;
};

}  // namespace

double looped_peak(const prep_plan& plan, mono_source& measured_input,
                   const std::optional<faded_tail>& fade) {
  faded_source faded(measured_input, fade);
  peak_output peak;
  resample_looped(faded, *plan.loop, plan.in_rate, plan.out_rate, plan.loop_repeats, peak);
  return peak.peak();
}

ended_at convert_looped(sound_input& in, const prep_plan& plan, mono_source& input_source,
                        mono_source& measured_input, body_writer& out,
                        const std::optional<faded_tail>& fade, conversion_measures& measures,
                        work_buffers& work) {
  if (plan.in_rate == plan.out_rate) {
    return convert_streamed(in, plan, out, fade, measures, work);
  }
  faded_source source(input_source, fade);
  const double gain =
      plan.normalize ? normalize_gain(looped_peak(plan, measured_input, fade)) : plan.gain;
  level_output levels(out, plan, gain, measures, work);
  resample_looped(source, *plan.loop, plan.in_rate, plan.out_rate, plan.loop_repeats, levels);
  return std::nullopt;
}

}  // namespace rondo
