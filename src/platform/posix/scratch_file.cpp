#include "platform/scratch_file.hpp"

#include <unistd.h>

#include <cerrno>

#include "platform/posix/descriptor_writes.hpp"
#include "platform/posix/scratch_descriptor.hpp"

namespace rondo {

namespace {

int descriptor_of(std::intptr_t handle) noexcept {
  return static_cast<int>(handle);
}

}  // namespace

scratch_file::~scratch_file() {
  if (opened()) {
    ::close(descriptor_of(handle_));
  }
}

bool scratch_file::open() noexcept {
  handle_ = open_scratch_file();
  return opened();
}

bool scratch_file::write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes) noexcept {
  return write_all_at(descriptor_of(handle_), offset, bytes);
}

bool scratch_file::read_at(std::uint64_t offset, std::span<std::uint8_t> into) const noexcept {
  while (!into.empty()) {
    const ::ssize_t got =
        ::pread(descriptor_of(handle_), into.data(), into.size(), static_cast<::off_t>(offset));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return false;
    }
    offset += static_cast<std::uint64_t>(got);
    into = into.subspan(static_cast<std::size_t>(got));
  }
  return true;
}

}  // namespace rondo
