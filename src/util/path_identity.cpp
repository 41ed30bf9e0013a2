/*
 * Identifies a file by its device and inode numbers, so hard and symbolic links to it agree.
 */
#include "util/path_identity.hpp"

#include <sys/stat.h>

namespace rondo {

std::optional<file_identity> identity_at(const std::string& name) {
  struct stat status {};
  if (::stat(name.c_str(), &status) != 0) {
    return std::nullopt;
  }
  return file_identity{status.st_dev, status.st_ino};
}

}  // namespace rondo
