#pragma once

#include <cstdio>

#include "driver/conversion_state.hpp"
#include "wave/input_stream.hpp"

namespace rondo {

// Takes the first loop's start from a sampler chunk of exactly one loop record, unless the
// command line already set a loop. A sampler chunk of another size is announced and ignored.
void read_smpl_loop(input_stream& in, conversion_state& state, std::FILE* console);

}  // namespace rondo
