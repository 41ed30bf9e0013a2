#pragma once

// Which language and encoding a program speaks: RONDO keeps the ones its output has always had,
// the others follow the user's locale; RONDO_LANG and RONDO_ENCODING choose for all of them.

#include <cstdio>

#include "text/encoding.hpp"
#include "text/language.hpp"

namespace rondo {

// Whether RONDO_ENCODING is set to anything.
bool encoding_asked();

// RONDO's rule: RONDO_ENCODING, else Shift_JIS. Its output has no place for a word about a
// value it does not know, so it says nothing.
encoding rondo_encoding();

// The rule of every other program: RONDO_ENCODING, else the codeset of the locale (UTF-8 under
// a UTF-8 locale, Shift_JIS under any other; a locale that is not installed by the codeset its
// name ends in); on Windows, where there is no such locale, the console's output code page
// (UTF-8 under 65001, Shift_JIS under any other). A value that is set but unknown is reported
// in one line on diagnostics (unless that is null), in the encoding that is taken instead.
encoding companion_encoding(std::FILE* diagnostics);

// Whether RONDO_LANG is set to anything.
bool language_asked();

// RONDO's rule: RONDO_LANG, else Japanese, whatever the locale.
language rondo_language();

// The rule of every other program: RONDO_LANG, else the locale's language as gettext finds it
// (the first entry of LANGUAGE, then LC_ALL, LC_MESSAGES, LANG, the first that is set); on
// Windows, the user's interface language.
language companion_language();

}  // namespace rondo
