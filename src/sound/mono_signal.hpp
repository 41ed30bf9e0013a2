#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace rondo {

// Which channel becomes the mono signal; none averages all of them, so that a mono recording
// stored as identical channels keeps its level.
using channel_choice = std::optional<std::uint32_t>;

// Mono frames from interleaved ones. `interleaved` holds mono.size() × channels samples;
// `choice`, if given, is below `channels`.
void mix_to_mono(std::span<const double> interleaved, std::uint32_t channels, channel_choice choice,
                 std::span<double> mono);

std::vector<double> mix_to_mono(std::span<const double> interleaved, std::uint32_t channels,
                                channel_choice choice);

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

void apply_gain(std::span<double> samples, double gain);

}  // namespace rondo
