#include "text/shell_word.hpp"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

#include "text/utf8_text.hpp"

namespace rondo {

namespace {

constexpr std::string_view letters_and_digits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// What a terminal shows as nothing, or as something else, or what reorders the rest of the line
// on the screen: control characters (C0, DEL, C1), the soft hyphen, zero-width characters,
// direction marks and overrides, line and paragraph separators, the byte order mark,
// interlinear annotation marks and the two noncharacters at the end of the plane.
constexpr bool is_unseen(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || c == 0x061C ||
         (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB) ||
         c == 0xFFFE || c == 0xFFFF;
}

// The character at the start of the bytes: how many bytes it takes (a byte that begins no
// well-formed sequence takes the bytes of its broken sequence) and whether a terminal shows it
// as itself.
struct character {
  std::size_t length;
  bool shown;
  char32_t code_point;  // of a well-formed character
};

character first_character(std::string_view bytes) {
  const utf8_sequence sequence = first_sequence(bytes);
  const char32_t code_point = sequence.well_formed ? code_point_of(bytes, sequence.length) : 0;
  return {sequence.length, sequence.well_formed && !is_unseen(code_point), code_point};
}

// Whether the screen shows every character of the name as itself, none of them refused.
bool shown_as_itself(std::string_view name, std::initializer_list<char32_t> refused = {}) {
  for (std::size_t at = 0; at < name.size();) {
    const character c = first_character(name.substr(at));
    if (!c.shown || std::ranges::find(refused, c.code_point) != refused.end()) {
      return false;
    }
    at += c.length;
  }
  return true;
}

bool plain(std::string_view name, std::string_view punctuation) {
  for (const char c : name) {
    if (letters_and_digits.find(c) == std::string_view::npos &&
        punctuation.find(c) == std::string_view::npos) {
      return false;
    }
  }
  return !name.empty();
}

// Octal, three digits always: a digit behind the escape cannot be read as part of it.
void append_octal(std::string& word, char byte) {
  const auto value = static_cast<unsigned char>(byte);
  word += '\\';
  word += static_cast<char>('0' + (value >> 6));
  word += static_cast<char>('0' + ((value >> 3) & 7));
  word += static_cast<char>('0' + (value & 7));
}

std::string single_quoted(std::string_view name) {
  std::string word = "'";
  for (const char c : name) {
    if (c == '\'') {
      word += "'\\''";
    } else {
      word += c;
    }
  }
  return word + "'";
}

std::string dollar_quoted(std::string_view name) {
  std::string word = "$'";
  for (std::size_t at = 0; at < name.size();) {
    const character c = first_character(name.substr(at));
    for (std::size_t k = at; k < at + c.length; ++k) {
      if (!c.shown) {
        append_octal(word, name[k]);
      } else if (name[k] == '\'' || name[k] == '\\') {
        word.append(1, '\\').append(1, name[k]);
      } else {
        word += name[k];
      }
    }
    at += c.length;
  }
  return word + "'";
}

}  // namespace

std::string posix_shell_word(std::string_view name) {
  const bool dash = name.starts_with('-');
  if (plain(name, "._/+-=:,@%") && !dash) {
    return std::string(name);
  }
  const std::string lead = dash ? "./" : "";
  return lead + (shown_as_itself(name) ? single_quoted(name) : dollar_quoted(name));
}

std::optional<std::string> windows_shell_word(std::string_view name) {
  // cmd.exe expands % (and ! where delayed expansion is on) inside double quotes; PowerShell
  // expands $ and takes ` as its escape there; " and the curly quotes end the quotation; a
  // backslash in front of the closing quote would escape it for the program's own reading.
  if (name.find_first_of("%!^\"$`") != std::string_view::npos || name.ends_with('\\') ||
      !shown_as_itself(name, {U'\u201C', U'\u201D', U'\u201E'})) {
    return std::nullopt;
  }
  const bool dash = name.starts_with('-');
  if (plain(name, "._-\\/:") && !dash) {
    return std::string(name);
  }
  std::string word = dash ? "\".\\" : "\"";
  return word.append(name).append("\"");
}

}  // namespace rondo
