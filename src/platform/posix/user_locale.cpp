#include "platform/user_locale.hpp"

#include <langinfo.h>

#include <clocale>
#include <string_view>

#include "platform/environment.hpp"
#include "text/encoding_rule.hpp"
#include "text/language_rule.hpp"

namespace rondo {

namespace {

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

// LANGUAGE is a list of languages in the order of preference, "en_GB:en"; the first names the
// language, since every list entry but Japanese and C stands for English here.
std::string_view messages_locale_name() {
  const std::string_view preferred = environment_value("LANGUAGE");
  const std::string_view first = preferred.substr(0, preferred.find(':'));
  if (!first.empty()) {
    return first;
  }
  return first_set_value({"LC_ALL", "LC_MESSAGES", "LANG"});
}

}  // namespace

encoding user_encoding() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) {
    return named_locale_encoding();
  }
  const char* codeset = ::nl_langinfo(CODESET);
  return codeset != nullptr && is_utf8_codeset(codeset) ? encoding::utf8 : encoding::shift_jis;
}

language user_language() {
  return locale_language(messages_locale_name());
}

}  // namespace rondo
