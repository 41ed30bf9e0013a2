#include "kvxprep/level_maker.hpp"

#include <algorithm>

#include "sound/mono_signal.hpp"

namespace rondo {

level_maker::level_maker(const prep_plan& plan, double gain, conversion_measures& measures,
                         work_buffers& work)
    : quantiser_(plan.width),
      gain_(gain),
      count_clips_(!plan.normalize),
      measures_(measures),
      work_(work) {}

std::span<const std::int16_t> level_maker::levels_at(std::uint64_t first,
                                                     std::span<const double> samples) {
  const std::span<const double> gained_samples = gained(samples);
  measures_.add(first, samples, gained_samples, count_clips_);
  const std::span<std::int16_t> levels = sized(work_.levels, gained_samples.size());
  quantiser_.quantise_at(first, gained_samples, levels);
  measures_.add_written(first, levels);
  return levels;
}

std::span<const double> level_maker::gained(std::span<const double> samples) {
  // A gain of exactly 1 changes no sample; copying every block to apply it cost 3% of the
  // instructions of a long conversion.
  if (gain_ == 1.0) {
    return samples;
  }
  const std::span<double> scaled = sized(work_.scaled, samples.size());
  std::ranges::copy(samples, scaled.begin());
  apply_gain(scaled, gain_);
  return scaled;
}

}  // namespace rondo
