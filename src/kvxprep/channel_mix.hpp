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
// `choice`, if given, is below `channels`. Throws std::invalid_argument otherwise.
void mix_to_mono(std::span<const double> interleaved, std::uint32_t channels, channel_choice choice,
                 std::span<double> mono);

std::vector<double> mix_to_mono(std::span<const double> interleaved, std::uint32_t channels,
                                channel_choice choice);

}  // namespace rondo
