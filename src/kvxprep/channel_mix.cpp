/*
 * Reduces interleaved frames to one channel, by copying the chosen one or averaging them all; the
 * allocating overload leaves checks and arithmetic to the other.
 */
#include "kvxprep/channel_mix.hpp"

#include <stdexcept>

namespace rondo {

void mix_to_mono(std::span<const double> interleaved, std::uint32_t channels, channel_choice choice,
                 std::span<double> mono) {
  if (channels == 0 || interleaved.size() != mono.size() * channels ||
      (choice && *choice >= channels)) {
    throw std::invalid_argument("mix_to_mono: channels and buffers disagree");
  }
  const double count = channels;
  for (std::size_t frame = 0; frame < mono.size(); ++frame) {
    const auto samples = interleaved.subspan(frame * channels, channels);
    if (choice) {
      mono[frame] = samples[*choice];
      continue;
    }
    double sum = 0.0;
    for (const double sample : samples) {
      sum += sample;
    }
    mono[frame] = sum / count;
  }
}

std::vector<double> mix_to_mono(std::span<const double> interleaved, std::uint32_t channels,
                                channel_choice choice) {
  // Zero channels give an empty buffer rather than a division by zero, and the call below throws.
  // It throws for a partial frame too: 7 samples in 2 channels make 3 frames, which need 6.
  std::vector<double> mono(channels == 0 ? 0 : interleaved.size() / channels);
  mix_to_mono(interleaved, channels, choice, mono);
  return mono;
}

}  // namespace rondo
