#include "platform/file_identity.hpp"

#include <sys/stat.h>

#include "platform/posix/long_name.hpp"

namespace rondo {

namespace {

file_identity identity_of(const struct stat& status) {
  return file_identity{status.st_dev, status.st_ino};
}

}  // namespace

std::optional<file_identity> identify(int descriptor) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) {
    return std::nullopt;
  }
  return identity_of(status);
}

std::optional<file_identity> identify(std::FILE* stream) {
  return identify(::fileno(stream));
}

std::optional<file_identity> identify_named(const std::string& name) {
  struct stat status {};
  if (!long_name::stat(name, status)) {
    return std::nullopt;
  }
  return identity_of(status);
}

}  // namespace rondo
