#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "text/encoding.hpp"
#include "text/language.hpp"
#include "text/message_text.hpp"
#include "text/sjis.hpp"

namespace rondo {

// A message with places: written once as a whole sentence per language, its places named in
// braces ("ファイル[{file}]が見つかりません。\n", "File [{file}] not found.\n"), and filled at run
// time by fill(). The places are found at compile time in the UTF-8 text and kept as offsets
// into each form, because a Shift_JIS trail byte can be 0x7B or 0x7D and the bytes of that form
// are never read for braces.

// Where a place's value goes: the offset in a form's text without its places, and which place.
struct place_mark {
  std::size_t offset;
  std::size_t place;
};

// Enough for the line that tells what an output holds.
inline constexpr std::size_t most_places = 8;
inline constexpr std::size_t longest_place_name = 15;

struct place_name {
  std::array<char, longest_place_name + 1> bytes{};
  std::size_t size = 0;

  constexpr std::string_view view() const { return {bytes.data(), size}; }
};

// One form of a sentence, as fill() reads it: the text between the places, and the places.
struct sentence_form {
  std::string_view text;
  std::span<const place_mark> marks;
  std::span<const place_name> names;
};

// A value for a place, already written as the messages show it.
struct place_value {
  std::string_view place;
  std::string text;
};

// A name shown as the messages show names (displayed_name).
place_value name_at(std::string_view place, std::string_view name);
// A whole number in the given base, padded with zeros to at least min_digits.
place_value number_at(std::string_view place, std::uint64_t value, int base = 10,
                      std::size_t min_digits = 1);
// A number with the given count of decimals.
place_value decimal_at(std::string_view place, double value, int places);
// A text that is already in the messages' language and encoding, as it is.
place_value text_at(std::string_view place, std::string_view text);
// The words for a number that its count decides (counted()).
template <std::size_t N, std::size_t O, std::size_t M>
place_value words_at(std::string_view place, const counted_text<N, O, M>& words,
                     std::uint64_t count) {
  return text_at(place, words.view(count));
}

// The sentence with each place filled: every place of the sentence takes exactly one value, and
// every value names one of its places, else the calling code is at fault.
std::string fill(const sentence_form& form, std::initializer_list<place_value> values);

namespace detail {

template <std::size_t Capacity>
struct sentence_bytes {
  std::array<char, Capacity> bytes{};
  std::size_t size = 0;
  std::array<place_mark, most_places> marks{};
  std::size_t mark_count = 0;
};

constexpr bool is_place_character(char8_t c) {
  return (c >= u8'a' && c <= u8'z') || (c >= u8'0' && c <= u8'9') || c == u8'_';
}

// The places of a text in the order they come: "{name}", a name of lower-case letters, digits
// and underscores. A lone brace does not compile.
template <typename Char>
struct place_scan {
  std::basic_string_view<Char> text;
  std::size_t at = 0;

  // The literal text up to the next place (or the end), and moves past it.
  constexpr std::basic_string_view<Char> literal() {
    std::size_t end = at;
    while (end < text.size() && text[end] != Char('{')) {
      if (text[end] == Char('}')) {
        throw "a brace in a sentence stands only around a place's name";
      }
      ++end;
    }
    const auto piece = text.substr(at, end - at);
    at = end;
    return piece;
  }
  constexpr bool done() const { return at == text.size(); }
  // The name of the place that starts here, and moves past it.
  constexpr place_name place() {
    place_name name;
    ++at;
    while (at < text.size() && text[at] != Char('}')) {
      if (!is_place_character(static_cast<char8_t>(text[at])) || name.size == longest_place_name) {
        throw "a place's name is a short word of lower-case letters, digits and underscores";
      }
      name.bytes[name.size++] = static_cast<char>(text[at++]);
    }
    if (at == text.size() || name.size == 0) {
      throw "a place's name is a short word of lower-case letters, digits and underscores";
    }
    ++at;
    return name;
  }
};

template <std::size_t P>
constexpr std::size_t place_index(std::array<place_name, P>& names, std::size_t& count,
                                  const place_name& name, bool may_add) {
  for (std::size_t i = 0; i < count; ++i) {
    if (names[i].view() == name.view()) {
      return i;
    }
  }
  if (!may_add) {
    throw "both languages of a sentence name the same places";
  }
  if (count == names.size()) {
    throw "a sentence has too many places";
  }
  names[count] = name;
  return count++;
}

}  // namespace detail

template <std::size_t Japanese, std::size_t English>
struct sentence_text {
  detail::sentence_bytes<Japanese> sjis;
  detail::sentence_bytes<Japanese> utf8;
  detail::sentence_bytes<English> english;
  std::array<place_name, most_places> names{};
  std::size_t name_count = 0;

  template <std::size_t C>
  constexpr sentence_form form_of(const detail::sentence_bytes<C>& bytes) const {
    return {{bytes.bytes.data(), bytes.size},
            {bytes.marks.data(), bytes.mark_count},
            {names.data(), name_count}};
  }
  constexpr sentence_form form(encoding in, language spoken) const {
    if (spoken == language::english) {
      return form_of(english);
    }
    return in == encoding::utf8 ? form_of(utf8) : form_of(sjis);
  }
  sentence_form form(encoding in) const { return form(in, message_language()); }
  sentence_form form() const { return form(message_encoding(), message_language()); }
  operator sentence_form() const { return form(); }
};

// The Japanese sentence and its English counterpart, which must name the same places. The
// English must be ASCII, as a message's.
template <std::size_t N, std::size_t E>
consteval sentence_text<N, E> sentence(const char8_t (&japanese)[N], const char (&english)[E]) {
  sentence_text<N, E> text;
  const auto mark = [&](auto& bytes, std::size_t place) {
    if (bytes.mark_count == most_places) {
      throw "a sentence has too many places";
    }
    bytes.marks[bytes.mark_count++] = {bytes.size, place};
  };
  detail::place_scan<char8_t> scan{{japanese, N - 1}};
  while (!scan.done()) {
    const std::u8string_view piece = scan.literal();
    sjis_text<N> encoded;
    detail::append_sjis(encoded, piece);
    for (std::size_t i = 0; i < encoded.size; ++i) {
      text.sjis.bytes[text.sjis.size++] = encoded.bytes[i];
    }
    for (const char8_t c : piece) {
      text.utf8.bytes[text.utf8.size++] = static_cast<char>(c);
    }
    if (!scan.done()) {
      const std::size_t place =
          detail::place_index(text.names, text.name_count, scan.place(), true);
      mark(text.sjis, place);
      mark(text.utf8, place);
    }
  }
  std::array<bool, most_places> named_in_english{};
  detail::place_scan<char> english_scan{{english, E - 1}};
  while (!english_scan.done()) {
    for (const char c : english_scan.literal()) {
      if (static_cast<unsigned char>(c) >= 0x80) {
        throw "an English message text is ASCII";
      }
      text.english.bytes[text.english.size++] = c;
    }
    if (!english_scan.done()) {
      const std::size_t place =
          detail::place_index(text.names, text.name_count, english_scan.place(), false);
      named_in_english[place] = true;
      mark(text.english, place);
    }
  }
  for (std::size_t i = 0; i < text.name_count; ++i) {
    if (!named_in_english[i]) {
      throw "both languages of a sentence name the same places";
    }
  }
  return text;
}

// A sentence whose English reads otherwise for one than for every other number, where more than
// a word changes ("1 frame was", "2 frames were"); Japanese has one form.
template <std::size_t Japanese, std::size_t One, std::size_t Many>
struct counted_sentence_text {
  sentence_text<Japanese, One> one;
  sentence_text<Japanese, Many> many;

  sentence_form form(std::uint64_t count) const { return count == 1 ? one.form() : many.form(); }
};

template <std::size_t N, std::size_t O, std::size_t M>
consteval counted_sentence_text<N, O, M> counted_sentence(const char8_t (&japanese)[N],
                                                          const char (&one)[O],
                                                          const char (&many)[M]) {
  return {sentence(japanese, one), sentence(japanese, many)};
}

}  // namespace rondo
