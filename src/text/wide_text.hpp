#pragma once

// Windows names files in UTF-16; inside the programs a name is UTF-8, and it turns into UTF-16
// only at the system call. A Windows name may hold a surrogate without its partner: it is
// carried as the three bytes UTF-8 would give that code unit, so that every name that the
// command line brings opens again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/utf8_text.hpp"

namespace rondo {

namespace detail {

inline void append_utf8(std::string& out, char32_t code_point) {
  const auto byte = [&](std::uint32_t value) { out += static_cast<char>(value); };
  if (code_point < 0x80) {
    byte(code_point);
  } else if (code_point < 0x800) {
    byte(0xC0 | (code_point >> 6));
    byte(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    byte(0xE0 | (code_point >> 12));
    byte(0x80 | ((code_point >> 6) & 0x3F));
    byte(0x80 | (code_point & 0x3F));
  } else {
    byte(0xF0 | (code_point >> 18));
    byte(0x80 | ((code_point >> 12) & 0x3F));
    byte(0x80 | ((code_point >> 6) & 0x3F));
    byte(0x80 | (code_point & 0x3F));
  }
}

}  // namespace detail

// The next code point of UTF-8 text at position at, which moves behind it. A byte that starts
// no well-formed sequence stands for itself, as U+0080 to U+00FF would.
inline char32_t next_code_point(std::string_view utf8, std::size_t& at) {
  const std::string_view rest = utf8.substr(at);
  const utf8_sequence sequence = first_sequence(rest, surrogates::allowed);
  if (!sequence.well_formed) {
    ++at;
    return static_cast<std::uint8_t>(rest[0]);
  }
  at += sequence.length;
  return code_point_of(rest, sequence.length);
}

// UTF-16 code units of any two-byte unit type (wchar_t on Windows).
template <typename Unit>
std::basic_string<Unit> utf16_of(std::string_view utf8) {
  static_assert(sizeof(Unit) == 2);
  std::basic_string<Unit> out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t code_point = next_code_point(utf8, at);
    if (code_point >= 0x10000) {
      out += static_cast<Unit>(0xD800 + ((code_point - 0x10000) >> 10));
      out += static_cast<Unit>(0xDC00 + ((code_point - 0x10000) & 0x3FF));
    } else {
      out += static_cast<Unit>(code_point);
    }
  }
  return out;
}

template <typename Unit>
std::string utf8_of(std::basic_string_view<Unit> utf16) {
  static_assert(sizeof(Unit) == 2);
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const auto unit = static_cast<char32_t>(static_cast<std::uint16_t>(utf16[i]));
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size()) {
      const auto trail = static_cast<char32_t>(static_cast<std::uint16_t>(utf16[i + 1]));
      if (trail >= 0xDC00 && trail <= 0xDFFF) {
        detail::append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (trail - 0xDC00));
        ++i;
        continue;
      }
    }
    detail::append_utf8(out, unit);
  }
  return out;
}

// The arguments behind the program's name, as wmain gets them, in UTF-8.
template <typename Unit>
std::vector<std::string> utf8_arguments(int argc, Unit* argv[]) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    arguments.push_back(utf8_of(std::basic_string_view<Unit>(argv[i])));
  }
  return arguments;
}

}  // namespace rondo
