/*
 * Appends go at the end that size_ records, and reads may start anywhere up to it, so data comes
 * back in any order. Call open first.
 */
#include "util/spill_file.hpp"

#include <unistd.h>

#include <cerrno>

#include "util/descriptor_writes.hpp"
#include "util/scratch_file.hpp"

namespace rondo {

spill_file::~spill_file() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
  }
}

bool spill_file::open() {
  descriptor_ = open_scratch_file();
  return descriptor_ >= 0;
}

bool spill_file::append(std::span<const std::uint8_t> bytes) {
  if (!write_all_at(descriptor_, size_, bytes)) {
    return false;
  }
  // Moved only after a complete write: a failed append leaves size_ alone, and the next one starts
  // at the same offset.
  size_ += bytes.size();
  return true;
}

bool spill_file::read_at(std::uint64_t offset, std::span<std::uint8_t> into) const {
  // Subtracting avoids a sum that could wrap: with size_ 100 and offset 90, 11 bytes are refused.
  if (offset > size_ || into.size() > size_ - offset) {
    return false;
  }
  while (!into.empty()) {
    const ::ssize_t got =
        ::pread(descriptor_, into.data(), into.size(), static_cast<::off_t>(offset));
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
