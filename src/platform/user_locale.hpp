#pragma once

// What the user's system says about the messages a program should print, when no variable of
// the programs' own chooses.

#include "text/encoding.hpp"
#include "text/language.hpp"

namespace rondo {

// The encoding the user's console shows: the codeset of the locale (UTF-8 under a UTF-8 locale,
// Shift_JIS under any other; a locale that is not installed by the codeset its name ends in);
// on Windows, where there is no such locale, the console's output code page (UTF-8 under 65001,
// Shift_JIS under any other).
encoding user_encoding();

// The language of the user's messages: the locale's as gettext finds it (the first entry of
// LANGUAGE, then LC_ALL, LC_MESSAGES, LANG, the first that is set); on Windows, the user's
// interface language.
language user_language();

}  // namespace rondo
