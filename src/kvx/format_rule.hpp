#pragma once

#include <cstdint>

#include "kvx/header_layout.hpp"

namespace rondo {

// RONDO's rule over a format chunk's plain numbers: a kvx file holds mono linear PCM of 8 or
// 16 bits at a rate of its table. RONDO applies it; kvxinfo tells by it whether RONDO converts
// a WAVE file as it is.
struct format_fit {
  bool linear_pcm;
  bool mono;
  bool width;
  bool rate;

  constexpr bool accepted() const { return linear_pcm && mono && width && rate; }
};

constexpr format_fit rondo_format_fit(bool pcm, std::uint16_t channels, std::uint16_t bits,
                                      std::uint32_t sample_rate) {
  return {pcm, channels == 1, bits == 8 || bits == 16, rate_code_for(sample_rate).has_value()};
}

}  // namespace rondo
