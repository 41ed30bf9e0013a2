#include "util/windows/code_page.hpp"

#include <windows.h>

#include <array>

#include "util/wide_text.hpp"

namespace rondo {

std::string cp932_of(std::string_view utf8) {
  constexpr UINT shift_jis = 932;
  std::string out;
  out.reserve(utf8.size());
  // One character at a time, so that a character outside the code page, a pair of surrogates
  // included, becomes one "?".
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t start = at;
    const char32_t code_point = next_code_point(utf8, at);
    if (code_point < 0x80) {
      out += static_cast<char>(code_point);
      continue;
    }
    const std::wstring units = utf16_of<wchar_t>(utf8.substr(start, at - start));
    std::array<char, 8> bytes{};
    BOOL lacking = FALSE;
    const int length = ::WideCharToMultiByte(shift_jis, WC_NO_BEST_FIT_CHARS, units.data(),
                                             static_cast<int>(units.size()), bytes.data(),
                                             static_cast<int>(bytes.size()), "?", &lacking);
    if (length <= 0 || lacking) {
      out += '?';
    } else {
      out.append(bytes.data(), static_cast<std::size_t>(length));
    }
  }
  return out;
}

}  // namespace rondo
