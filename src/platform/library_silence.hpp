#pragma once

#include <cstdio>

namespace rondo {

// Keeps what libraries print on their own (a decoder's notes on a damaged file) away from the
// user: the program's own messages go to a private copy of standard error, which this returns,
// and descriptor 2 points at the null device for the rest of the run. Where no copy can be made,
// standard error itself is returned and left as it is.
std::FILE* silence_library_output();

}  // namespace rondo
