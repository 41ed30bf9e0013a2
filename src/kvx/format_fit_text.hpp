#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kvx/format_rule.hpp"

namespace rondo {

// The samples of an extensible format (WAVE_FORMAT_EXTENSIBLE) whose sub-format kvxprep reads;
// none for any other format.
enum class extensible_samples : std::uint8_t { none, linear_pcm, ieee_float };

// A WAVE file's format as plain numbers, and the id of the chunk in front of its format chunk
// when that is not the first one.
struct plain_format {
  bool linear_pcm;
  std::uint16_t channels;
  std::uint16_t bits;
  std::uint32_t sample_rate;
  std::optional<std::string> chunk_ahead;
  extensible_samples extensible = extensible_samples::none;
};

// What keeps RONDO from converting the file as it is, by RONDO's rule, every part in the order
// RONDO checks them, in the message encoding: "2チャンネル、24ビット、48000Hz". Empty when
// RONDO takes the file as it is. An extensible format of known samples is named as what it is,
// which RONDO never takes, with its channels, width and rate whatever they are:
// "拡張形式のリニアPCM、2チャンネル、24ビット、48000Hz".
std::string found_text(const plain_format& format);

}  // namespace rondo
