#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rondo {

// The sequence at the start of some bytes: a well-formed character, or the longest beginning
// of one that breaks off (at least one byte), which is replaced as a whole.
struct utf8_sequence {
  bool well_formed;
  std::size_t length;
};

// Besides the lead byte, the second byte's range rules out overlong forms, surrogates and code
// points above U+10FFFF.
inline utf8_sequence first_sequence(std::string_view bytes) {
  const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  const std::uint8_t lead = at(0);
  if (lead < 0x80) {
    return {true, 1};
  }
  std::size_t length = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return {false, 1};
  }
  for (std::size_t i = 1; i < length; ++i) {
    const std::uint8_t wanted_low = i == 1 ? low : 0x80;
    const std::uint8_t wanted_high = i == 1 ? high : 0xBF;
    if (i >= bytes.size() || at(i) < wanted_low || at(i) > wanted_high) {
      return {false, i};
    }
  }
  return {true, length};
}

inline bool is_valid_utf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const utf8_sequence sequence = first_sequence(bytes.substr(at));
    if (!sequence.well_formed) {
      return false;
    }
    at += sequence.length;
  }
  return true;
}

// The bytes with every ill-formed part replaced by U+FFFD, one for each longest beginning of a
// sequence that breaks off, as Unicode recommends and most decoders do.
inline std::string repaired_utf8(std::string_view bytes) {
  std::string text;
  for (std::size_t at = 0; at < bytes.size();) {
    const utf8_sequence sequence = first_sequence(bytes.substr(at));
    if (sequence.well_formed) {
      text.append(bytes.substr(at, sequence.length));
    } else {
      text.append("\xEF\xBF\xBD");
    }
    at += sequence.length;
  }
  return text;
}

}  // namespace rondo
