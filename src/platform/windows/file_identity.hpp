#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/file_identity.hpp"

namespace rondo {

// The identity Windows gives a file: its volume's serial number and its index there.
file_identity identity_of(const BY_HANDLE_FILE_INFORMATION& information) noexcept;

// identify_named for a name in the form a Windows call takes it.
std::optional<file_identity> identify_system_name(const std::wstring& name);

}  // namespace rondo
