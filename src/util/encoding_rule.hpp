#pragma once

#include <cstdio>
#include <optional>
#include <string_view>

#include "util/encoding.hpp"

namespace rondo {

// The value of RONDO_ENCODING that chooses an encoding, in any case: SHIFT_JIS, Shift-JIS, SJIS,
// CP932 or Windows-31J; UTF-8 or UTF8.
std::optional<encoding> encoding_named(std::string_view value);

// Whether a codeset name, as the C library gives it, is UTF-8.
bool is_utf8_codeset(std::string_view codeset);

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

}  // namespace rondo
