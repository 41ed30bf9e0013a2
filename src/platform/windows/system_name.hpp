#pragma once

#include <windows.h>

#include <string>

#include "base/failure.hpp"

namespace rondo {

// The UTF-16 name a Windows call is given for a name of the programs. Windows' own rules drop a
// trailing dot or space from a name and read CON, NUL, COM1 and the like as devices, so that a
// folder named "sub." or "sub " or "con", which a folder listing finds, would lead elsewhere or
// nowhere; and they end a path at MAX_PATH. A name with such a folder in it, a file of a device's
// name inside a folder, or a name too long is therefore given whole in the "\\?\" form, which
// Windows takes letter for letter. Any other name (NUL itself, "take.wav.") keeps Windows' rules,
// as a user typing it expects.
std::wstring system_name(const std::string& name);

// The "\\?\" form of a whole name that Windows' rules have already been applied to.
std::wstring literal_name(const std::wstring& full);

// The cause of a failed open or listing, by the system's error, in the words the messages have
// for it.
input_cause input_cause_of(DWORD error);

}  // namespace rondo
