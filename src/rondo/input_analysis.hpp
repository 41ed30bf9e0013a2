#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

#include "rondo/format_acceptance.hpp"
#include "util/input_stream.hpp"

namespace rondo {

struct input_analysis {
  accepted_format format;
  std::optional<std::uint32_t> loop;  // the loop in force, from the command line or the file
};

// Reads the RIFF header and the format chunk and accepts the format, then takes a loop from
// the sampler chunk unless the command line gave one. Prints the sampler-chunk message and the
// loop in force, in that order.
input_analysis analyse_input(input_stream& in, std::optional<std::uint32_t> command_line_loop,
                             std::FILE* console);

}  // namespace rondo
