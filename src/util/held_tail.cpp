#include "util/held_tail.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "util/descriptor_writes.hpp"
#include "util/scratch_file.hpp"

namespace rondo {

namespace {

constexpr std::size_t send_block = 64 * 1024;

}  // namespace

held_tail::held_tail(std::uint64_t start) noexcept
    : start_(start), descriptor_(open_scratch_file()) {}

held_tail::~held_tail() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
  }
}

bool held_tail::write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes) noexcept {
  return write_all_at(descriptor_, offset - start_, bytes);
}

// Read back with positioned reads: the scratch file's own offset is never used. A gap at its end
// that no write reached reads as nothing and is sent as zero bytes.
bool held_tail::send(int descriptor, std::uint64_t end) noexcept {
  std::array<std::uint8_t, send_block> block{};
  for (std::uint64_t at = 0; at < end - start_;) {
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(send_block, end - start_ - at));
    const ssize_t got = ::pread(descriptor_, block.data(), wanted, static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return false;
    }
    const std::size_t count = got == 0 ? wanted : static_cast<std::size_t>(got);
    if (got == 0) {
      block.fill(0);
    }
    if (!write_all(descriptor, std::span(block).first(count))) {
      return false;
    }
    at += count;
  }
  return true;
}

}  // namespace rondo
