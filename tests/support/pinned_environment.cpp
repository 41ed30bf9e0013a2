// Linked into every test program: the programs run in-process, and those started as children,
// choose the encoding of their messages by the locale and RONDO_ENCODING, so every test starts
// from the C locale without the variable, whatever the machine's own settings. A test that
// wants other settings makes them itself.

#include <cstdlib>

namespace {

const bool pinned = [] {
  ::setenv("LC_ALL", "C", 1);
  ::unsetenv("RONDO_ENCODING");
  return true;
}();

}  // namespace
