#include "platform/terminal.hpp"

#include <io.h>
#include <windows.h>

#include <algorithm>

#include "platform/windows/code_page.hpp"
#include "text/encoding.hpp"
#include "text/shell_word.hpp"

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

// A name goes out in the message encoding; a console shows those bytes as the name only where
// its output code page is that encoding. In Shift_JIS a character that code page 932 lacks
// would become "?", the name of another file.
std::optional<std::string> pasteable_name(std::string_view name) {
  const std::optional<std::string> word = windows_shell_word(name);
  if (!word ||
      std::ranges::all_of(*word, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return word;
  }
  const UINT shown = ::GetConsoleOutputCP();
  if (message_encoding() == encoding::utf8) {
    return shown == utf8_code_page ? word : std::nullopt;
  }
  return shown == shift_jis_code_page ? exact_cp932_of(*word) : std::nullopt;
}

}  // namespace rondo
