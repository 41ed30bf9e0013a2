#include "platform/user_locale.hpp"

#include <windows.h>

#include "platform/windows/code_page.hpp"

namespace rondo {

// A Windows console has no locale codeset: what it shows is its output code page, 65001 being
// UTF-8.
encoding user_encoding() {
  return ::GetConsoleOutputCP() == utf8_code_page ? encoding::utf8 : encoding::shift_jis;
}

language user_language() {
  return PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_JAPANESE ? language::japanese
                                                                      : language::english;
}

}  // namespace rondo
