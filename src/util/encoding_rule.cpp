#include "util/encoding_rule.hpp"

#ifdef _WIN32
#include <windows.h>

#include "util/windows/code_page.hpp"
#else
#include <langinfo.h>

#include <clocale>
#endif
#include <string>

#include "util/ascii_case.hpp"
#include "util/environment.hpp"
#include "util/messages.hpp"
#include "util/name_text.hpp"

namespace rondo {

namespace {

std::string_view variable_value() {
  return environment_value("RONDO_ENCODING");
}

#ifdef _WIN32
// A Windows console has no locale codeset: what it shows is its output code page, 65001 being
// UTF-8.
encoding locale_encoding() {
  return ::GetConsoleOutputCP() == utf8_code_page ? encoding::utf8 : encoding::shift_jis;
}
#else
// A locale that is not installed cannot be set; its name still says the codeset the user's
// terminal shows ("en_US.UTF-8", "de_DE.utf8@euro").
encoding named_locale_encoding() {
  const std::string_view name = first_set_value({"LC_ALL", "LC_CTYPE", "LANG"});
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) {
    return encoding::shift_jis;
  }
  const std::string_view codeset = name.substr(dot + 1, name.find('@', dot) - dot - 1);
  return is_utf8_codeset(codeset) ? encoding::utf8 : encoding::shift_jis;
}

encoding locale_encoding() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) {
    return named_locale_encoding();
  }
  const char* codeset = ::nl_langinfo(CODESET);
  return codeset != nullptr && is_utf8_codeset(codeset) ? encoding::utf8 : encoding::shift_jis;
}
#endif

}  // namespace

std::optional<encoding> encoding_named(std::string_view value) {
  // Code page 932 (Windows-31J) is the name Windows gives the Shift_JIS the programs print.
  for (const std::string_view name : {"SHIFT_JIS", "SHIFT-JIS", "SJIS", "CP932", "WINDOWS-31J"}) {
    if (same_letters(value, name)) {
      return encoding::shift_jis;
    }
  }
  if (is_utf8_codeset(value)) {
    return encoding::utf8;
  }
  return std::nullopt;
}

bool is_utf8_codeset(std::string_view codeset) {
  return same_letters(codeset, "UTF-8") || same_letters(codeset, "UTF8");
}

bool encoding_asked() {
  return !variable_value().empty();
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
  if (!value.empty() && diagnostics != nullptr) {
    // Its control characters come as escapes, as the companions show names.
    print(diagnostics, fill(messages::encoding_unknown.form(chosen, message_language()),
                            {text_at("value", with_controls_shown(value))}));
  }
  return chosen;
}

}  // namespace rondo
