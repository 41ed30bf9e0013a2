#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace rondo {

// Whether the stream is a terminal, where a line may be rewritten in place.
bool is_terminal(std::FILE* stream);

// The name as a command on this system's terminal gives it, for the user to paste into the
// shell, in the message encoding (util/shell_word.hpp): a POSIX shell's word; on Windows the word
// cmd.exe and PowerShell share, where the console's code page shows each of its characters as
// the message encoding writes it. None where no word is safe to paste.
std::optional<std::string> pasteable_name(std::string_view name);

}  // namespace rondo
