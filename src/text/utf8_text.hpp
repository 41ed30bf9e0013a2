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

// Whether the three bytes that UTF-8 would give a surrogate code point (U+D800 to U+DFFF) count
// as a character. Text refuses them; a Windows name may hold a surrogate without its partner,
// and carries it so.
enum class surrogates : std::uint8_t { refused, allowed };

// Besides the lead byte, the second byte's range rules out overlong forms, surrogates (unless
// allowed) and code points above U+10FFFF. The one decoder of UTF-8 in the programs, for text
// at run time and for the messages' text at compile time.
template <typename Char>
constexpr utf8_sequence first_sequence(std::basic_string_view<Char> bytes,
                                       surrogates rule = surrogates::refused) {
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
    high = lead == 0xED && rule == surrogates::refused ? 0x9F : 0xBF;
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

// The code point of the well-formed sequence of the given length at the start of bytes.
template <typename Char>
constexpr char32_t code_point_of(std::basic_string_view<Char> bytes, std::size_t length) {
  constexpr std::uint8_t lead_bits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t value = static_cast<std::uint8_t>(bytes[0]) & lead_bits[length];
  for (std::size_t k = 1; k < length; ++k) {
    value = (value << 6) | (static_cast<std::uint8_t>(bytes[k]) & 0x3Fu);
  }
  return value;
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
