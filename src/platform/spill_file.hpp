#pragma once

#include <cstdint>
#include <span>

#include "platform/scratch_file.hpp"

namespace rondo {

// Data too large to hold in memory that is read back in another order than it was written,
// appended to a scratch file. Each call says whether it succeeded; what a failure means is the
// caller's to say.
class spill_file {
 public:
  // Makes the file; false if none can be made.
  bool open() noexcept { return file_.open(); }
  // Appends the bytes; false if not all of them could be written (no space, a size limit).
  bool append(std::span<const std::uint8_t> bytes) noexcept;
  // Fills `into` from `offset`; false unless every byte was appended before.
  bool read_at(std::uint64_t offset, std::span<std::uint8_t> into) const noexcept;

 private:
  scratch_file file_;
  std::uint64_t size_ = 0;
};

}  // namespace rondo
