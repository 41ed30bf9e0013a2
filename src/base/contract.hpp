#pragma once

namespace rondo {

// A precondition that only a fault of the calling code can break, never an input: inputs are
// judged with the failure type and reported with their messages. A broken one ends the process
// at once, in every build, rather than letting it run on into undefined behaviour.
void expects(bool holds, const char* what) noexcept;

}  // namespace rondo
