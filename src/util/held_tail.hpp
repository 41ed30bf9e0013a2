#pragma once

#include <cstdint>
#include <span>

namespace rondo {

// The part of an output that cannot be written where it goes yet: an output that cannot seek
// (a pipe, a terminal) has sent its bytes up to `start`, and everything from there on is kept in
// a scratch file, in any order, until it is sent whole at the close. Calls report failures by
// their result, with errno set.
class held_tail {
 public:
  explicit held_tail(std::uint64_t start) noexcept;
  ~held_tail();
  held_tail(const held_tail&) = delete;
  held_tail& operator=(const held_tail&) = delete;

  bool opened() const noexcept { return descriptor_ >= 0; }
  std::uint64_t start() const noexcept { return start_; }
  // offset is the output's own, at or past start.
  bool write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes) noexcept;
  // Sends the bytes from start up to end (gaps as zero bytes) to the descriptor.
  bool send(int descriptor, std::uint64_t end) noexcept;

 private:
  std::uint64_t start_;
  int descriptor_;
};

}  // namespace rondo
