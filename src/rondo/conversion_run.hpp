#pragma once

#include <cstdio>
#include <span>
#include <string_view>

#include "rondo/command_line.hpp"

namespace rondo {

// Converts the input named on the command line into its kvx file, printing the sampler-chunk
// and loop messages on the way and "Complete." at the end. Returns only on success; the output
// file is created only once the input has been accepted, and it is removed again if the run
// fails after that.
void run_conversion(const command_line& files, std::FILE* console);

// The whole program: the banner, then --help or --version, or the conversion, with its messages
// in the encoding that RONDO_ENCODING names (Shift_JIS without it) and the language RONDO_LANG
// names (Japanese without it); on a terminal, with neither variable set, in the companions'
// encoding and language, the locale's. Returns the exit status.
int run_rondo(std::span<const std::string_view> arguments, std::FILE* console);

}  // namespace rondo
