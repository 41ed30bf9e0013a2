/*
 * Asks isatty about the stream's descriptor; a stream without one counts as no terminal.
 */
#include "util/terminal.hpp"

#include <unistd.h>

namespace rondo {

bool is_terminal(std::FILE* stream) {
  const int descriptor = ::fileno(stream);
  return descriptor >= 0 && ::isatty(descriptor) == 1;
}

}  // namespace rondo
