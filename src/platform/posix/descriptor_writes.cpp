#include "platform/posix/descriptor_writes.hpp"

#include <unistd.h>

#include <cerrno>
#include <limits>

namespace rondo {

namespace {

// A call that wrote nothing is a failure too: a device that takes no more would loop forever.
bool went_on(ssize_t written, std::span<const std::uint8_t>& bytes) noexcept {
  if (written < 0) {
    return errno == EINTR;
  }
  if (written == 0) {
    errno = EIO;
    return false;
  }
  bytes = bytes.subspan(static_cast<std::size_t>(written));
  return true;
}

}  // namespace

bool write_all(int descriptor, std::span<const std::uint8_t> bytes) noexcept {
  while (!bytes.empty()) {
    if (!went_on(::write(descriptor, bytes.data(), bytes.size()), bytes)) {
      return false;
    }
  }
  return true;
}

bool write_all_at(int descriptor, std::uint64_t offset,
                  std::span<const std::uint8_t> bytes) noexcept {
  while (!bytes.empty()) {
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()) - bytes.size()) {
      errno = EFBIG;
      return false;
    }
    const std::size_t before = bytes.size();
    if (!went_on(::pwrite(descriptor, bytes.data(), bytes.size(), static_cast<off_t>(offset)),
                 bytes)) {
      return false;
    }
    offset += before - bytes.size();
  }
  return true;
}

}  // namespace rondo
