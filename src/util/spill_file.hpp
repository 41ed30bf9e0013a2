#pragma once

#include <cstdint>
#include <span>

namespace rondo {

// A scratch file (no name, in TMPDIR or the system's temporary folder) for data too large to
// hold in memory that is read back in another order than it was written. The system removes it
// when it is closed, or when the process ends in any way. Each call says whether it succeeded;
// what a failure means is the caller's to say.
class spill_file {
 public:
  spill_file() = default;
  ~spill_file();
  spill_file(const spill_file&) = delete;
  spill_file& operator=(const spill_file&) = delete;

  // Makes the file; false if none can be made.
  bool open();
  // Appends the bytes; false if not all of them could be written (no space, a size limit).
  bool append(std::span<const std::uint8_t> bytes);
  // Fills `into` from `offset`; false unless every byte was there to read.
  bool read_at(std::uint64_t offset, std::span<std::uint8_t> into) const;

 private:
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int descriptor_ = -1;
#endif
  std::uint64_t size_ = 0;
};

}  // namespace rondo
