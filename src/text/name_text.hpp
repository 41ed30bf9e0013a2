#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/process_choice.hpp"

namespace rondo {

// A file name as the messages show it and as the rule for the output name's length counts it:
// in the encoding of the messages. On Linux a name's bytes stand as they are; on Windows the
// name is UTF-8 inside the program, shows as it is in UTF-8 messages and in code page 932 in
// Shift_JIS ones, with "?" for each character that code page lacks. Where the process shows
// control characters (below), they come as escapes first.
std::string displayed_name(std::string_view name);

// Whether the control characters of a name reach the console as they are, as RONDO's pinned
// bytes have them, or shown: a terminal obeys an escape sequence wherever it comes from, and a
// line break in a name would split a line that scripts read one by one.
enum class name_controls : std::uint8_t { sent, shown };

// How every name in this process's messages comes; sent until a program chooses otherwise.
name_controls message_name_controls();

// Chooses how names come for as long as it lives.
class name_controls_scope : public process_choice_scope<name_controls> {
 public:
  explicit name_controls_scope(name_controls chosen);
};

// The text with each control character written as a visible escape: \t, \n and \r, and for
// the others (the rest of C0, DEL, and the C1 characters U+0080 to U+009F written in UTF-8)
// each byte as a backslash and three octal digits ("\033" for ESC, "\302\233" for U+009B), as
// a shell's $'...' reads them. Everything else stays, a backslash too: it separates folders on
// Windows. A byte that is no part of a UTF-8 character is left alone, since in a Shift_JIS
// name the bytes 0x80 to 0x9F begin characters.
std::string with_controls_shown(std::string_view text);

}  // namespace rondo
