#pragma once

#include <cstdint>
#include <optional>

namespace rondo {

// Which file an open descriptor refers to, whatever path or link led to it: the device and
// inode numbers on POSIX systems, the volume serial number and file index on Windows.
struct file_identity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;

  friend bool operator==(const file_identity&, const file_identity&) = default;
};

std::optional<file_identity> identify(int descriptor);

}  // namespace rondo
