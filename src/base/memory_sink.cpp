#include "base/memory_sink.hpp"

#include <algorithm>
#include <limits>
#include <new>

namespace rondo {

void memory_sink::write(std::span<const std::uint8_t> bytes) {
  bytes_->insert(bytes_->end(), bytes.begin(), bytes.end());
}

void memory_sink::write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  if (offset > std::numeric_limits<std::size_t>::max() - bytes.size()) {
    throw std::bad_alloc();
  }
  const auto start = static_cast<std::size_t>(offset);
  if (bytes_->size() < start + bytes.size()) {
    bytes_->resize(start + bytes.size());
  }
  std::ranges::copy(bytes, bytes_->begin() + static_cast<std::ptrdiff_t>(start));
}

// The size told may come from what a file declares: memory is taken only as bytes arrive.
void memory_sink::reserve(std::uint64_t size) noexcept {
  static_cast<void>(size);
}

}  // namespace rondo
