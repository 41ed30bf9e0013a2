#include "util/file_identity.hpp"

#include <sys/stat.h>

namespace rondo {

std::optional<file_identity> identify(int descriptor) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) {
    return std::nullopt;
  }
  return file_identity{status.st_dev, status.st_ino};
}

}  // namespace rondo
