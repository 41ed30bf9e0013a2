#pragma once

#include <optional>
#include <string_view>

#include "text/language.hpp"

namespace rondo {

// The value of RONDO_LANG that chooses a language: ja or en, in any case.
std::optional<language> language_named(std::string_view value);

// The language a locale name stands for: Japanese for ja... and for the C locale (C, C.UTF-8,
// POSIX, or none), in which the programs have always spoken it; English for any other.
language locale_language(std::string_view locale_name);

}  // namespace rondo
