#include "util/terminal.hpp"

#include <io.h>
#include <windows.h>

namespace rondo {

// A console, not merely a character device: _isatty says yes to NUL as well.
bool is_terminal(std::FILE* stream) {
  const int descriptor = ::_fileno(stream);
  if (descriptor < 0) {
    return false;
  }
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

}  // namespace rondo
