#include "text/language_rule.hpp"

#include "base/ascii_case.hpp"

namespace rondo {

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

}  // namespace rondo
