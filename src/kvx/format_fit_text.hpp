#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kvx/format_rule.hpp"

namespace rondo {

// A WAVE file's format as plain numbers, and the id of the chunk in front of its format chunk
// when that is not the first one.
struct plain_format {
  bool linear_pcm;
  std::uint16_t channels;
  std::uint16_t bits;
  std::uint32_t sample_rate;
  std::optional<std::string> chunk_ahead;
};

// What keeps RONDO from converting the file as it is, by RONDO's rule, every part in the order
// RONDO checks them, in the message encoding: "2チャンネル、24ビット、48000Hz". Empty when
// RONDO takes the file as it is.
std::string found_text(const plain_format& format);

}  // namespace rondo
