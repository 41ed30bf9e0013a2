#include "util/encoding_rule.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <langinfo.h>

#include <clocale>
#endif
#include <cstdlib>
#include <string>

#include "util/messages.hpp"

namespace rondo {

namespace {

bool same_letters(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) {
      return false;
    }
  }
  return true;
}

// An empty value is taken as unset, as the C library takes an empty LC_ALL.
std::string_view variable_value() {
  const char* value = std::getenv("RONDO_ENCODING");
  return value == nullptr ? std::string_view() : std::string_view(value);
}

#ifdef _WIN32
// A Windows console has no locale codeset: what it shows is its output code page, 65001 being
// UTF-8.
encoding locale_encoding() {
  constexpr UINT utf8_code_page = 65001;
  return ::GetConsoleOutputCP() == utf8_code_page ? encoding::utf8 : encoding::shift_jis;
}
#else
encoding locale_encoding() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = ::nl_langinfo(CODESET);
  return codeset != nullptr && is_utf8_codeset(codeset) ? encoding::utf8 : encoding::shift_jis;
}
#endif

// The value goes into the line as it is, except that control characters would break the line.
std::string printable(std::string_view value) {
  std::string text(value);
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      c = '?';
    }
  }
  return text;
}

}  // namespace

std::optional<encoding> encoding_named(std::string_view value) {
  if (same_letters(value, "SHIFT_JIS")) {
    return encoding::shift_jis;
  }
  if (same_letters(value, "UTF-8")) {
    return encoding::utf8;
  }
  return std::nullopt;
}

bool is_utf8_codeset(std::string_view codeset) {
  return same_letters(codeset, "UTF-8") || same_letters(codeset, "UTF8");
}

encoding rondo_encoding() {
  return encoding_named(variable_value()).value_or(encoding::shift_jis);
}

encoding companion_encoding(std::FILE* diagnostics) {
  const std::string_view value = variable_value();
  if (const auto named = encoding_named(value)) {
    return *named;
  }
  const encoding chosen = locale_encoding();
  if (!value.empty()) {
    std::string line(messages::encoding_unknown_prefix.view(chosen));
    line.append(printable(value)).append(messages::encoding_unknown_suffix.view(chosen));
    print(diagnostics, line);
  }
  return chosen;
}

}  // namespace rondo
