#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/encoding.hpp"
#include "text/language.hpp"
#include "text/sjis.hpp"

namespace rondo {

// One message, written once in the source in Japanese (UTF-8) and in English (ASCII, the same
// bytes in either encoding), held in every form from compile time on; it reads in the language
// and the encoding that the running program chose.
template <std::size_t Japanese, std::size_t English>
struct message_text {
  sjis_text<Japanese> sjis;
  std::array<char, Japanese> utf8{};
  std::array<char, English> english{};

  constexpr std::string_view view(encoding in, language spoken) const {
    if (spoken == language::english) {
      return {english.data(), English - 1};
    }
    return in == encoding::utf8 ? std::string_view(utf8.data(), Japanese - 1) : sjis.view();
  }
  std::string_view view(encoding in) const { return view(in, message_language()); }
  std::string_view view() const { return view(message_encoding(), message_language()); }
  operator std::string_view() const { return view(); }
};

// The Japanese text and its English counterpart. The English must be ASCII: a message with any
// other byte in it does not compile.
template <std::size_t N, std::size_t E>
consteval message_text<N, E> message(const char8_t (&japanese)[N], const char (&english)[E]) {
  message_text<N, E> text{detail::encode_sjis(japanese)};
  for (std::size_t i = 0; i + 1 < N; ++i) {
    text.utf8[i] = static_cast<char>(japanese[i]);
  }
  for (std::size_t i = 0; i + 1 < E; ++i) {
    if (static_cast<unsigned char>(english[i]) >= 0x80) {
      throw "an English message text is ASCII";
    }
    text.english[i] = english[i];
  }
  return text;
}

// The words behind a number: Japanese has one form, English the singular for one and the
// plural for every other number.
template <std::size_t Japanese, std::size_t One, std::size_t Many>
struct counted_text {
  message_text<Japanese, One> one;
  message_text<Japanese, Many> many;

  std::string_view view(std::uint64_t count) const { return count == 1 ? one.view() : many.view(); }
};

template <std::size_t N, std::size_t O, std::size_t M>
consteval counted_text<N, O, M> counted(const char8_t (&japanese)[N], const char (&one)[O],
                                        const char (&many)[M]) {
  return {message(japanese, one), message(japanese, many)};
}

}  // namespace rondo
