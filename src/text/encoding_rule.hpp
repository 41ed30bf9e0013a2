#pragma once

#include <optional>
#include <string_view>

#include "text/encoding.hpp"

namespace rondo {

// The value of RONDO_ENCODING that chooses an encoding, in any case: SHIFT_JIS, Shift-JIS, SJIS,
// CP932 or Windows-31J; UTF-8 or UTF8.
std::optional<encoding> encoding_named(std::string_view value);

// Whether a codeset name, as the C library gives it, is UTF-8.
bool is_utf8_codeset(std::string_view codeset);

}  // namespace rondo
