#include "platform/library_silence.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace rondo {

std::FILE* silence_library_output() {
  std::fflush(stderr);
  const int copy = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  if (copy < 0) {
    return stderr;
  }
  std::FILE* own = ::fdopen(copy, "w");
  if (own == nullptr) {
    ::close(copy);
    return stderr;
  }
  // Unbuffered as standard error is: a message is out before the next job starts, and before
  // a signal ends the run.
  std::setvbuf(own, nullptr, _IONBF, 0);
  // The null device takes number 2 itself, the lowest free one while 0 and 1 are open, so that
  // the run holds a single descriptor more than it was given.
  ::close(STDERR_FILENO);
  const int null = ::open("/dev/null", O_WRONLY);
  if (null != STDERR_FILENO) {
    ::dup2(null >= 0 ? null : copy, STDERR_FILENO);
    if (null >= 0) {
      ::close(null);
    }
  }
  return own;
}

}  // namespace rondo
