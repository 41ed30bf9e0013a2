#include "platform/windows/handle_io.hpp"

#include <cstddef>
#include <limits>

namespace rondo {

namespace {

constexpr DWORD largest_piece = DWORD{1} << 30;

DWORD piece_of(std::size_t size) noexcept {
  return size < largest_piece ? static_cast<DWORD>(size) : largest_piece;
}

OVERLAPPED at_offset(std::uint64_t offset) noexcept {
  OVERLAPPED position{};
  position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFU);
  position.OffsetHigh = static_cast<DWORD>(offset >> 32U);
  return position;
}

}  // namespace

// A call that moved nothing is a failure too, so that a full disk cannot loop forever.
bool write_all_at(HANDLE file, std::uint64_t offset, std::span<const std::uint8_t> bytes) noexcept {
  while (!bytes.empty()) {
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<LONGLONG>::max()) - bytes.size()) {
      return false;
    }
    OVERLAPPED position = at_offset(offset);
    DWORD written = 0;
    if (::WriteFile(file, bytes.data(), piece_of(bytes.size()), &written, &position) == 0 ||
        written == 0) {
      return false;
    }
    offset += written;
    bytes = bytes.subspan(written);
  }
  return true;
}

bool read_all_at(HANDLE file, std::uint64_t offset, std::span<std::uint8_t> into) noexcept {
  while (!into.empty()) {
    OVERLAPPED position = at_offset(offset);
    DWORD got = 0;
    if (::ReadFile(file, into.data(), piece_of(into.size()), &got, &position) == 0 || got == 0) {
      return false;
    }
    offset += got;
    into = into.subspan(got);
  }
  return true;
}

}  // namespace rondo
