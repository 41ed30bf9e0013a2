/*
 * Keeps bytes in a temporary file that append extends and read_at reads back. size_ ties the two
 * together: it is the offset of the next write and the limit for reads. open must have succeeded
 * before either is used.
 */
#include "util/spill_file.hpp"

#include <windows.h>

#include "util/windows/handle_io.hpp"

namespace rondo {

spill_file::~spill_file() {
  if (handle_ != nullptr) {
    CloseHandle(handle_);
  }
}

bool spill_file::open() {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"kvx", 0, name) == 0) {
    return false;
  }
  // Removed by the system when the last handle is closed, however the process ends.
  const HANDLE file = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // GetTempFileNameW, given 0, has already created the file, so it would stay behind.
    DeleteFileW(name);
    return false;
  }
  handle_ = file;
  return true;
}

bool spill_file::append(std::span<const std::uint8_t> bytes) {
  if (!write_all_at(handle_, size_, bytes)) {
    return false;
  }
  size_ += bytes.size();
  return true;
}

bool spill_file::read_at(std::uint64_t offset, std::span<std::uint8_t> into) const {
  // Subtracting after the first test avoids the overflow that offset + into.size() could meet.
  if (offset > size_ || into.size() > size_ - offset) {
    return false;
  }
  return read_all_at(handle_, offset, into);
}

}  // namespace rondo
