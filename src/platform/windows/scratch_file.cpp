#include "platform/scratch_file.hpp"

#include <windows.h>

#include "platform/windows/handle_io.hpp"

namespace rondo {

namespace {

HANDLE handle_of(std::intptr_t handle) noexcept {
  return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

scratch_file::~scratch_file() {
  if (opened()) {
    ::CloseHandle(handle_of(handle_));
  }
}

bool scratch_file::open() noexcept {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH || ::GetTempFileNameW(folder, L"kvx", 0, name) == 0) {
    return false;
  }
  // Removed by the system when the last handle is closed, however the process ends.
  const HANDLE file = ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ::DeleteFileW(name);
    return false;
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  return true;
}

bool scratch_file::write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes) noexcept {
  return write_all_at(handle_of(handle_), offset, bytes);
}

bool scratch_file::read_at(std::uint64_t offset, std::span<std::uint8_t> into) const noexcept {
  return read_all_at(handle_of(handle_), offset, into);
}

}  // namespace rondo
