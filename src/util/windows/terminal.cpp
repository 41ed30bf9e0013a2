#include "util/terminal.hpp"

#include <io.h>

namespace rondo {

bool is_terminal(std::FILE* stream) {
  const int descriptor = ::_fileno(stream);
  return descriptor >= 0 && ::_isatty(descriptor) != 0;
}

}  // namespace rondo
