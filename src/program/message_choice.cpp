#include "program/message_choice.hpp"

#include <string_view>

#include "platform/environment.hpp"
#include "platform/user_locale.hpp"
#include "text/encoding_rule.hpp"
#include "text/language_rule.hpp"
#include "text/messages.hpp"
#include "text/name_text.hpp"

namespace rondo {

namespace {

std::string_view encoding_variable() {
  return environment_value("RONDO_ENCODING");
}

std::string_view language_variable() {
  return environment_value("RONDO_LANG");
}

}  // namespace

bool encoding_asked() {
  return !encoding_variable().empty();
}

encoding rondo_encoding() {
  return encoding_named(encoding_variable()).value_or(encoding::shift_jis);
}

encoding companion_encoding(std::FILE* diagnostics) {
  const std::string_view value = encoding_variable();
  if (const auto named = encoding_named(value)) {
    return *named;
  }
  const encoding chosen = user_encoding();
  if (!value.empty() && diagnostics != nullptr) {
    // Its control characters come as escapes, as the companions show names.
    print(diagnostics, fill(messages::encoding_unknown.form(chosen, message_language()),
                            {text_at("value", with_controls_shown(value))}));
  }
  return chosen;
}

bool language_asked() {
  return !language_variable().empty();
}

language rondo_language() {
  return language_named(language_variable()).value_or(language::japanese);
}

language companion_language() {
  return language_named(language_variable()).value_or(user_language());
}

}  // namespace rondo
