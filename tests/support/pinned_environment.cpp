// Linked into every test program: the programs run in-process, and those started as children,
// choose the encoding of their messages by the locale and RONDO_ENCODING, so every test starts
// from the C locale without the variable, whatever the machine's own settings. A test that
// wants other settings makes them itself.

#include <cstdlib>

namespace {

// On Windows an empty value removes the variable.
const bool pinned = [] {
#ifdef _WIN32
  ::_putenv_s("LC_ALL", "C");
  ::_putenv_s("RONDO_ENCODING", "");
#else
  ::setenv("LC_ALL", "C", 1);
  ::unsetenv("RONDO_ENCODING");
#endif
  return true;
}();

}  // namespace
