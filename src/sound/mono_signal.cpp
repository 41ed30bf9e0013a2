#include "sound/mono_signal.hpp"

#include <cmath>

#include "base/contract.hpp"

namespace rondo {

namespace {

double finite_sample(double sample, non_finite_rule rule, std::uint64_t& replaced) {
  if (std::isfinite(sample)) {
    return sample;
  }
  ++replaced;
  if (std::isnan(sample) || rule == non_finite_rule::measured) {
    return 0.0;
  }
  return sample > 0.0 ? 1.0 : -1.0;
}

}  // namespace

std::uint64_t mix_to_mono(std::span<const double> interleaved, std::uint32_t channels,
                          channel_choice choice, std::span<double> mono, non_finite_rule rule) {
  expects(channels != 0 && interleaved.size() == mono.size() * channels &&
              (!choice || *choice < channels),
          "mix_to_mono: channels and buffers disagree");
  const double count = channels;
  std::uint64_t replaced = 0;
  for (std::size_t frame = 0; frame < mono.size(); ++frame) {
    const auto samples = interleaved.subspan(frame * channels, channels);
    if (choice) {
      mono[frame] = finite_sample(samples[*choice], rule, replaced);
      continue;
    }
    double sum = 0.0;
    for (const double sample : samples) {
      sum += finite_sample(sample, rule, replaced);
    }
    mono[frame] = sum / count;
  }
  return replaced;
}

std::vector<double> mix_to_mono(std::span<const double> interleaved, std::uint32_t channels,
                                channel_choice choice, non_finite_rule rule) {
  std::vector<double> mono(channels == 0 ? 0 : interleaved.size() / channels);
  mix_to_mono(interleaved, channels, choice, mono, rule);
  return mono;
}

void peak_tracker::add(std::span<const double> samples) {
  for (const double sample : samples) {
    // fmax ignores a NaN sample, so the peak so far survives it.
    peak_ = std::fmax(peak_, std::fabs(sample));
  }
}

double normalize_gain(double peak) {
  // The test keeps silence from dividing by zero; a peak of 0.5 gives about 1.977.
  return peak > 0.0 ? normalized_peak / peak : 1.0;
}

double gain_factor(double db) {
  return std::pow(10.0, db / 20.0);
}

void apply_gain(std::span<double> samples, double gain) {
  for (double& sample : samples) {
    sample *= gain;
  }
}

}  // namespace rondo
