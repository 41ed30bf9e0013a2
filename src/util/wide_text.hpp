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
  const auto unit = [&](std::size_t i) { return static_cast<std::uint8_t>(utf8[i]); };
  const std::uint8_t lead = unit(at);
  std::size_t length = 1;
  char32_t code_point = lead;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07u;
  }
  if (length > 1 && at + length <= utf8.size()) {
    char32_t value = code_point;
    bool complete = true;
    for (std::size_t k = 1; k < length; ++k) {
      complete = complete && (unit(at + k) & 0xC0) == 0x80;
      value = (value << 6) | (unit(at + k) & 0x3Fu);
    }
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (complete && value >= smallest[length] && value <= 0x10FFFF) {
      at += length;
      return value;
    }
  }
  ++at;
  return lead;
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
