#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rondo {

// A file name written into a command that a user copies from the terminal and pastes into a
// shell: what the shell hands the program must be the name itself, and what the screen shows
// must be what is copied, so that no character in a name can move the cursor, hide part of the
// line or end a quotation.

// The name as a POSIX shell reads it back: as it is when plain, else in single quotes, and where
// it holds a character the screen would not show as itself (a control character, a byte that
// is no UTF-8, an invisible or reordering mark) in $'…' with those bytes as three-digit octal
// escapes, which bash, zsh and ksh read. A leading dash gets ./ in front, so that the name is
// never taken for an option.
std::string posix_shell_word(std::string_view name);

// The UTF-8 name as cmd.exe and PowerShell both read it back: as it is when plain, else in
// double quotes, with .\ in front of a leading dash. None where either shell would change the
// name inside double quotes (%, !, ^, ", $, `, the curly quotes PowerShell takes for straight
// ones, a trailing backslash) or where it holds a character the screen would not show as
// itself: neither shell has an escape that works in both.
std::optional<std::string> windows_shell_word(std::string_view name);

}  // namespace rondo
