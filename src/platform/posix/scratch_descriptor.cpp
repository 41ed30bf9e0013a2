#include "platform/posix/scratch_descriptor.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "platform/environment.hpp"

namespace rondo {

namespace {

std::string scratch_folder() {
  const std::string_view folder = environment_value("TMPDIR");
  return folder.empty() ? "/tmp" : std::string(folder);
}

}  // namespace

bool unnamed_file_refused(int error) noexcept {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// Where the file system has no unnamed files, a named one is made and its name removed at once.
int open_scratch_file() noexcept {
  try {
    const std::string folder = scratch_folder();
    const int unnamed = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (unnamed >= 0 || !unnamed_file_refused(errno)) {
      return unnamed;
    }
    std::string name = folder + "/.rondo.XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0) {
      ::unlink(name.c_str());
    }
    return named;
  } catch (...) {
    errno = ENOMEM;
    return -1;
  }
}

}  // namespace rondo
