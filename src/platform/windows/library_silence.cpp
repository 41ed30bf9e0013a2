#include "platform/library_silence.hpp"

#include <fcntl.h>
#include <io.h>

namespace rondo {

std::FILE* silence_library_output() {
  std::fflush(stderr);
  const int copy = ::_dup(2);
  if (copy < 0) {
    return stderr;
  }
  const int null = ::_open("NUL", _O_WRONLY | _O_BINARY | _O_NOINHERIT);
  // Text mode, as standard error has: a message ends its lines as the console does.
  std::FILE* own = null >= 0 ? ::_fdopen(copy, "wt") : nullptr;
  if (own == nullptr) {
    if (null >= 0) {
      ::_close(null);
    }
    ::_close(copy);
    return stderr;
  }
  // Unbuffered as standard error is: a message is out before the next job starts, and before
  // an interrupt ends the run.
  std::setvbuf(own, nullptr, _IONBF, 0);
  ::_dup2(null, 2);
  ::_close(null);
  return own;
}

}  // namespace rondo
