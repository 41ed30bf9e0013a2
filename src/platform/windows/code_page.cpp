#include "platform/windows/code_page.hpp"

#include <windows.h>

#include <array>
#include <utility>

#include "text/wide_text.hpp"

namespace rondo {

namespace {

struct converted {
  std::string text;
  bool lacking = false;  // a character became "?"
};

converted in_cp932(std::string_view utf8) {
  converted out;
  out.text.reserve(utf8.size());
  // One character at a time, so that a character outside the code page, a pair of surrogates
  // included, becomes one "?".
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t start = at;
    const char32_t code_point = next_code_point(utf8, at);
    if (code_point < 0x80) {
      out.text += static_cast<char>(code_point);
      continue;
    }
    const std::wstring units = utf16_of<wchar_t>(utf8.substr(start, at - start));
    std::array<char, 8> bytes{};
    BOOL lacking = FALSE;
    const int length = ::WideCharToMultiByte(
        shift_jis_code_page, WC_NO_BEST_FIT_CHARS, units.data(), static_cast<int>(units.size()),
        bytes.data(), static_cast<int>(bytes.size()), "?", &lacking);
    if (length <= 0 || lacking) {
      out.text += '?';
      out.lacking = true;
    } else {
      out.text.append(bytes.data(), static_cast<std::size_t>(length));
    }
  }
  return out;
}

}  // namespace

std::string cp932_of(std::string_view utf8) {
  return in_cp932(utf8).text;
}

std::optional<std::string> exact_cp932_of(std::string_view utf8) {
  converted out = in_cp932(utf8);
  if (out.lacking) {
    return std::nullopt;
  }
  return std::move(out.text);
}

}  // namespace rondo
