#include "util/spill_file.hpp"

#include <windows.h>

namespace rondo {

namespace {

constexpr DWORD largest_piece = 1U << 30;

OVERLAPPED at_offset(std::uint64_t offset) {
  OVERLAPPED position{};
  position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFU);
  position.OffsetHigh = static_cast<DWORD>(offset >> 32U);
  return position;
}

}  // namespace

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
    DeleteFileW(name);
    return false;
  }
  handle_ = file;
  return true;
}

bool spill_file::append(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const DWORD piece =
        bytes.size() < largest_piece ? static_cast<DWORD>(bytes.size()) : largest_piece;
    OVERLAPPED position = at_offset(size_);
    DWORD written = 0;
    if (WriteFile(handle_, bytes.data(), piece, &written, &position) == 0 || written == 0) {
      return false;
    }
    size_ += written;
    bytes = bytes.subspan(written);
  }
  return true;
}

bool spill_file::read_at(std::uint64_t offset, std::span<std::uint8_t> into) const {
  if (offset > size_ || into.size() > size_ - offset) {
    return false;
  }
  while (!into.empty()) {
    const DWORD piece =
        into.size() < largest_piece ? static_cast<DWORD>(into.size()) : largest_piece;
    OVERLAPPED position = at_offset(offset);
    DWORD got = 0;
    if (ReadFile(handle_, into.data(), piece, &got, &position) == 0 || got == 0) {
      return false;
    }
    offset += got;
    into = into.subspan(got);
  }
  return true;
}

}  // namespace rondo
