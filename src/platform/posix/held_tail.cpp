#include "platform/posix/held_tail.hpp"

#include <algorithm>
#include <array>

#include "platform/posix/descriptor_writes.hpp"

namespace rondo {

namespace {

constexpr std::size_t send_block = 64 * 1024;

}  // namespace

held_tail::held_tail(std::uint64_t start) noexcept : start_(start), written_end_(start) {
  file_.open();
}

bool held_tail::write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes) noexcept {
  if (!file_.write_at(offset - start_, bytes)) {
    return false;
  }
  written_end_ = std::max(written_end_, offset + bytes.size());
  return true;
}

// What no write reached reads as zero bytes: a gap inside the scratch file as the system fills
// it, and what lies past its end here.
bool held_tail::send(int descriptor, std::uint64_t end) noexcept {
  std::array<std::uint8_t, send_block> block{};
  for (std::uint64_t at = start_; at < end;) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(send_block, end - at));
    const std::span<std::uint8_t> piece = std::span(block).first(count);
    const auto held = static_cast<std::size_t>(
        std::min<std::uint64_t>(count, written_end_ > at ? written_end_ - at : 0));
    std::fill(piece.begin() + static_cast<std::ptrdiff_t>(held), piece.end(), 0);
    if (!file_.read_at(at - start_, piece.first(held)) || !write_all(descriptor, piece)) {
      return false;
    }
    at += count;
  }
  return true;
}

}  // namespace rondo
