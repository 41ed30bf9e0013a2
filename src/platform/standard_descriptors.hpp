#pragma once

namespace rondo {

// Opens the null device on any of the standard descriptors 0, 1 and 2 that is closed, so that
// no file the program opens later takes one of their numbers and receives what is meant for
// them (a message for standard error inside an output). On Windows outputs are opened by handle,
// never as one of those numbers, and a missing standard handle is left missing.
void open_missing_standard_descriptors() noexcept;

}  // namespace rondo
