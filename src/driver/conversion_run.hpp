#pragma once

#include <cstdio>

#include "driver/command_line.hpp"
#include "driver/conversion_state.hpp"

namespace rondo {

// Converts the input named on the command line into its kvx file and prints "Complete." at the
// end. Returns only on success; the output file is created only once the input has been
// accepted, and it is removed again if the run fails after that.
void run_conversion(const command_line& files, conversion_state& state, std::FILE* console);

}  // namespace rondo
