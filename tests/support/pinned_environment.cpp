// Linked into every test program: the programs run in-process, and those started as children,
// choose the encoding and the language of their messages by the locale, LANGUAGE, RONDO_ENCODING
// and RONDO_LANG, so every test starts from the C locale without RONDO_ENCODING or LANGUAGE and
// with RONDO_LANG=ja (on Windows the companions would otherwise follow the system's interface
// language), whatever the machine's own settings. A test that wants other settings makes them
// itself.

#include <cstdlib>

namespace {

// On Windows an empty value removes the variable.
const bool pinned = [] {
#ifdef _WIN32
  ::_putenv_s("LC_ALL", "C");
  ::_putenv_s("RONDO_ENCODING", "");
  ::_putenv_s("RONDO_LANG", "ja");
  ::_putenv_s("LANGUAGE", "");
#else
  ::setenv("LC_ALL", "C", 1);
  ::unsetenv("RONDO_ENCODING");
  ::setenv("RONDO_LANG", "ja", 1);
  ::unsetenv("LANGUAGE");
#endif
  return true;
}();

}  // namespace
