#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace rondo {

// Which channel becomes the mono signal; none averages all of them, so that a mono recording
// stored as identical channels keeps its level.
using channel_choice = std::optional<std::uint32_t>;

// What a sample that is no finite number becomes before it is mixed, so that neither the mix
// nor the resampler's filter, which would spread it to every neighbour, ever meets one. NaN is
// silence. An infinity is full scale with its sign in the signal that is written, and silence
// in the signal that is only measured (the peak that --normalize finds, the loop search), so
// that it moves no measure.
enum class non_finite_rule : std::uint8_t { written, measured };

// Mono frames from interleaved ones. `interleaved` holds mono.size() × channels samples;
// `choice`, if given, is below `channels`. Returns how many of the samples mixed (those of the
// chosen channel, or all) were not finite and were replaced by what `rule` makes of them.
std::uint64_t mix_to_mono(std::span<const double> interleaved, std::uint32_t channels,
                          channel_choice choice, std::span<double> mono, non_finite_rule rule);

std::vector<double> mix_to_mono(std::span<const double> interleaved, std::uint32_t channels,
                                channel_choice choice, non_finite_rule rule);

// The largest absolute sample seen, block after block: a first pass over a streamed conversion
// finds the peak that the second pass normalises to.
class peak_tracker {
 public:
  void add(std::span<const double> samples);
  double peak() const { return peak_; }

 private:
  double peak_ = 0.0;
};

// The level a normalised sample peaks at: -0.1 dBFS.
inline constexpr double normalized_peak = 0.98855309465693886;  // 10^(-0.1 / 20)

// The gain that brings `peak` to normalized_peak; 1 for silence.
double normalize_gain(double peak);

// The factor that a gain of `db` decibels multiplies a sample by: 1 for 0 dB.
double gain_factor(double db);

void apply_gain(std::span<double> samples, double gain);

}  // namespace rondo
