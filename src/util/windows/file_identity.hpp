#pragma once

#include <windows.h>

#include "util/file_identity.hpp"

namespace rondo {

// The identity Windows gives a file: its volume's serial number and its index there.
file_identity identity_of(const BY_HANDLE_FILE_INFORMATION& information) noexcept;

}  // namespace rondo
