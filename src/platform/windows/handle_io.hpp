#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

namespace rondo {

// Every byte at its offset through a file handle, or false; neither uses the handle's own file
// pointer. A call moves at most 1 GiB, since its count is a DWORD.
bool write_all_at(HANDLE file, std::uint64_t offset, std::span<const std::uint8_t> bytes) noexcept;
bool read_all_at(HANDLE file, std::uint64_t offset, std::span<std::uint8_t> into) noexcept;

}  // namespace rondo
