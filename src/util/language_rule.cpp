#include "util/language_rule.hpp"

#ifdef _WIN32
#include <windows.h>
#endif
#include "util/ascii_case.hpp"
#include "util/environment.hpp"

namespace rondo {

namespace {

std::string_view variable_value() {
  return environment_value("RONDO_LANG");
}

#ifdef _WIN32
language system_language() {
  return PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_JAPANESE ? language::japanese
                                                                      : language::english;
}
#else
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

language system_language() {
  return locale_language(messages_locale_name());
}
#endif

}  // namespace

std::optional<language> language_named(std::string_view value) {
  if (same_letters(value, "ja")) {
    return language::japanese;
  }
  if (same_letters(value, "en")) {
    return language::english;
  }
  return std::nullopt;
}

language locale_language(std::string_view locale_name) {
  // The language is what stands before the territory, the codeset and the modifier.
  const std::string_view name = locale_name.substr(0, locale_name.find_first_of("_.@"));
  if (name.empty() || name == "C" || name == "POSIX" || same_letters(name.substr(0, 2), "ja")) {
    return language::japanese;
  }
  return language::english;
}

bool language_asked() {
  return !variable_value().empty();
}

language rondo_language() {
  return language_named(variable_value()).value_or(language::japanese);
}

language companion_language() {
  return language_named(variable_value()).value_or(system_language());
}

}  // namespace rondo
