#pragma once

#include <cstdint>
#include <optional>
#include <string>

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

// The samples of an extensible format (WAVE_FORMAT_EXTENSIBLE) whose sub-format kvxprep reads,
// integer PCM or IEEE float; none for any other format. (Named apart from the format tags of
// wave/riff_layout.hpp, which a file may include beside this.)
enum class extensible_samples : std::uint8_t { none, integer, floating };

// A WAVE file's format as plain numbers, and the id of the chunk in front of its format chunk
// when that is not the first one: what the programs judge by RONDO's rule and tell about.
struct plain_format {
  bool linear_pcm;
  std::uint16_t channels;
  std::uint16_t bits;
  std::uint32_t sample_rate;
  std::optional<std::string> chunk_ahead;
  extensible_samples extensible = extensible_samples::none;
};

}  // namespace rondo
