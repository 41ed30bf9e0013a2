#pragma once

#include <optional>
#include <string_view>

#include "util/language.hpp"

namespace rondo {

// The value of RONDO_LANG that chooses a language: ja or en, in any case.
std::optional<language> language_named(std::string_view value);

// The language a locale name stands for: Japanese for ja... and for the C locale (C, C.UTF-8,
// POSIX, or none), in which the programs have always spoken it; English for any other.
language locale_language(std::string_view locale_name);

// Whether RONDO_LANG is set to anything.
bool language_asked();

// RONDO's rule: RONDO_LANG, else Japanese, whatever the locale.
language rondo_language();

// The rule of every other program: RONDO_LANG, else the locale's language as gettext finds it
// (the first entry of LANGUAGE, then LC_ALL, LC_MESSAGES, LANG, the first that is set); on
// Windows, the user's interface language.
language companion_language();

}  // namespace rondo
