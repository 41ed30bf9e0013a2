#pragma once

#include <cstdio>

namespace rondo {

// Whether the stream is a terminal, where a line may be rewritten in place.
bool is_terminal(std::FILE* stream);

}  // namespace rondo
