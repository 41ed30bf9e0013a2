#pragma once

#include <string>
#include <string_view>

namespace rondo {

// A file name as the messages show it and as the rule for the output name's length counts it:
// in the encoding of the messages. On Linux a name's bytes stand as they are; on Windows the
// name is UTF-8 inside the program, shows as it is in UTF-8 messages and in code page 932 in
// Shift_JIS ones, with "?" for each character that code page lacks.
std::string displayed_name(std::string_view name);

}  // namespace rondo
