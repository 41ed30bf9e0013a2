#pragma once

// The Shift_JIS bytes of a UTF-8 text, converted by the C library (on Windows by the system's
// code page 932) rather than by the program's own table, so that tests compare against an
// independent reference.

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <stdexcept>
#include <string>
#include <string_view>

namespace rondo::test {

// The programs write the dash U+2014 (an undefined figure) as 815C, which the C library and code
// page 932 know only as U+2015: the oracle reads it as that.
inline std::u8string dash_as_sjis_knows_it(std::u8string_view utf8) {
  std::u8string text(utf8);
  for (std::size_t at = text.find(u8"\u2014"); at != std::u8string::npos;
       at = text.find(u8"\u2014", at)) {
    text.replace(at, 3, u8"\u2015");
  }
  return text;
}

#ifdef _WIN32

inline std::string sjis(std::u8string_view original) {
  const std::u8string utf8 = dash_as_sjis_knows_it(original);
  const auto* in = reinterpret_cast<const char*>(utf8.data());
  const int in_size = static_cast<int>(utf8.size());
  if (in_size == 0) {
    return {};
  }
  std::wstring wide(utf8.size(), L'\0');
  wide.resize(static_cast<std::size_t>(::MultiByteToWideChar(
      CP_UTF8, MB_ERR_INVALID_CHARS, in, in_size, wide.data(), static_cast<int>(wide.size()))));
  std::string out(wide.size() * 2, '\0');
  BOOL lacking = FALSE;
  const int length =
      ::WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                            out.data(), static_cast<int>(out.size()), nullptr, &lacking);
  if (wide.empty() || length <= 0 || lacking) {
    throw std::runtime_error("text has no Shift_JIS form");
  }
  out.resize(static_cast<std::size_t>(length));
  return out;
}

#else

inline std::string sjis(std::u8string_view original) {
  const std::u8string utf8 = dash_as_sjis_knows_it(original);
  const iconv_t converter = ::iconv_open("SHIFT_JIS", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error("no UTF-8 to SHIFT_JIS conversion in this C library");
  }
  std::string in(utf8.begin(), utf8.end());
  std::string out(in.size() * 2 + 4, '\0');
  char* in_at = in.data();
  std::size_t in_left = in.size();
  char* out_at = out.data();
  std::size_t out_left = out.size();
  const std::size_t result = ::iconv(converter, &in_at, &in_left, &out_at, &out_left);
  ::iconv_close(converter);
  if (result == static_cast<std::size_t>(-1) || in_left != 0) {
    throw std::runtime_error("text has no Shift_JIS form");
  }
  out.resize(out.size() - out_left);
  return out;
}

#endif

inline constexpr std::u8string_view banner_text =
    u8"RONDO -- wav -> kvx Converter Ver.1.0.0\nCopyright (C) 2026 the RONDO developers\n\n";

inline const std::string& banner() {
  static const std::string text = sjis(banner_text);
  return text;
}

// The bytes of a text as a program prints it, in UTF-8 or in Shift_JIS.
inline std::string encoded(std::u8string_view text, bool utf8) {
  return utf8 ? std::string(text.begin(), text.end()) : sjis(text);
}

}  // namespace rondo::test
