#include "platform/terminal.hpp"

#include <unistd.h>

#include "text/shell_word.hpp"

namespace rondo {

bool is_terminal(std::FILE* stream) {
  const int descriptor = ::fileno(stream);
  return descriptor >= 0 && ::isatty(descriptor) == 1;
}

// A name is bytes here, shown as they are in either encoding; the word escapes those a terminal
// would not show as themselves.
std::optional<std::string> pasteable_name(std::string_view name) {
  return posix_shell_word(name);
}

}  // namespace rondo
