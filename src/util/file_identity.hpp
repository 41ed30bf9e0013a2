#pragma once

#include <sys/types.h>

#include <optional>

namespace rondo {

// Which file an open descriptor refers to, whatever path or link led to it.
struct file_identity {
  dev_t device = 0;
  ino_t inode = 0;

  friend bool operator==(const file_identity&, const file_identity&) = default;
};

std::optional<file_identity> identify(int descriptor);

}  // namespace rondo
