#include "util/library_output.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace rondo {

std::FILE* silence_library_output() {
  std::fflush(stderr);
  const int copy = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  if (copy < 0) {
    return stderr;
  }
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  std::FILE* own = null >= 0 ? ::fdopen(copy, "w") : nullptr;
  if (own == nullptr) {
    if (null >= 0) {
      ::close(null);
    }
    ::close(copy);
    return stderr;
  }
  // Unbuffered as standard error is: a message is out before the next job starts, and before
  // a signal ends the run.
  std::setvbuf(own, nullptr, _IONBF, 0);
  ::dup2(null, STDERR_FILENO);
  ::close(null);
  return own;
}

}  // namespace rondo
