#pragma once

// The programs make temporary files of two kinds, named for what they hold:
// - an output written aside: the whole output under a hidden name or none, beside its target,
//   put in place once complete (output_file.hpp; how it is made, temporary_kind.hpp);
// - a scratch file (below): bytes a program reads back and then drops, such as a mono mix kept
//   for another pass (spill_file.hpp) or the tail of an output that cannot seek.

#include <cstdint>
#include <span>

namespace rondo {

// A file no name leads to, in TMPDIR or the system's temporary folder, that the system removes
// when it is closed or when the process ends in any way. Each call says whether it succeeded;
// what a failure means is the caller's to say.
class scratch_file {
 public:
  scratch_file() = default;
  ~scratch_file();
  scratch_file(const scratch_file&) = delete;
  scratch_file& operator=(const scratch_file&) = delete;

  // Makes the file; false if none can be made.
  bool open() noexcept;
  bool opened() const noexcept { return handle_ != none; }
  // Every byte at its offset, or false (no space, a size limit).
  bool write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes) noexcept;
  // Fills `into` from `offset`; false unless every byte was there to read.
  bool read_at(std::uint64_t offset, std::span<std::uint8_t> into) const noexcept;

 private:
  // The system's descriptor or handle, as a number that holds either.
  static constexpr std::intptr_t none = -1;
  std::intptr_t handle_ = none;
};

}  // namespace rondo
