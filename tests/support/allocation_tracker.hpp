#pragma once

// Counts the bytes that operator new hands out in this test program, so that a test can show
// that a step's memory does not grow with a size the input declares.

#include <cstddef>

namespace rondo::test {

// The most bytes that were allocated at one time since the last reset, above what was
// allocated at the reset.
std::size_t peak_allocated_bytes();
void reset_allocation_peak();

}  // namespace rondo::test
