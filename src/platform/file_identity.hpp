#pragma once

#include <compare>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace rondo {

// Which file an open descriptor refers to, whatever path or link led to it: the device and
// inode numbers on POSIX systems, the volume serial number and file index on Windows.
struct file_identity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;

  // Ordered too, so that a set of identities can tell which files were met.
  friend auto operator<=>(const file_identity&, const file_identity&) = default;
};

std::optional<file_identity> identify(int descriptor);
std::optional<file_identity> identify(std::FILE* stream);
// The file a name leads to, through any links; none where it leads to nothing.
std::optional<file_identity> identify_named(const std::string& name);

}  // namespace rondo
