#pragma once

#include <cstdint>
#include <span>

#include "platform/scratch_file.hpp"

namespace rondo {

// The part of an output that cannot be written where it goes yet: an output that cannot seek
// (a pipe, a terminal) has sent its bytes up to `start`, and everything from there on is kept in
// a scratch file, in any order, until it is sent whole at the close. Calls report failures by
// their result, with errno set.
class held_tail {
 public:
  explicit held_tail(std::uint64_t start) noexcept;

  bool opened() const noexcept { return file_.opened(); }
  std::uint64_t start() const noexcept { return start_; }
  // offset is the output's own, at or past start.
  bool write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes) noexcept;
  // Sends the bytes from start up to end (gaps as zero bytes) to the descriptor.
  bool send(int descriptor, std::uint64_t end) noexcept;

 private:
  std::uint64_t start_;
  std::uint64_t written_end_;  // the output's offset past the furthest byte held
  scratch_file file_;
};

}  // namespace rondo
