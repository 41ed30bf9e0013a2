#pragma once

#include <cstdint>

#include "kvxprep/tpdf_quantiser.hpp"

namespace rondo {

// What a conversion does to the samples on their way out.
struct sample_path {
  std::uint32_t source_bits;  // of integer PCM input; 0 for floating-point input
  bool mixes_channels;        // averages two or more channels (taking one changes no sample)
  bool resamples;
  bool applies_gain;
  sample_width width;
};

// Only samples that pass unchanged (integers of the output's own width, one channel, the same
// rate, no gain) are copied; everything else is quantised once more, with dither.
constexpr bool needs_dither(const sample_path& path) {
  return path.source_bits != static_cast<std::uint32_t>(path.width) || path.mixes_channels ||
         path.resamples || path.applies_gain;
}

}  // namespace rondo
