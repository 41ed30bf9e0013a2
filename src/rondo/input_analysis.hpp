#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/input_stream.hpp"
#include "rondo/format_acceptance.hpp"
#include "wave/chunk_walk.hpp"

namespace rondo {

struct input_analysis {
  accepted_format format;
  std::optional<std::uint32_t> loop;  // the loop in force, from the command line or the file
  chunk_index chunks;                 // where the input's chunks lie, for the data to be found
};

// Requires the RIFF header of a WAVE file (error 1) and returns where the chunks behind it lie.
chunk_index open_wave(input_stream& in);

// The format chunk directly behind the RIFF header (error 2).
wave_format read_format(input_stream& in, const chunk_index& chunks);

// Reads the RIFF header and the format chunk and accepts the format, then takes a loop from
// the sampler chunk unless the command line gave one. Prints the sampler-chunk message and the
// loop in force, in that order.
input_analysis analyse_input(input_stream& in, std::optional<std::uint32_t> command_line_loop,
                             std::FILE* console);

// The size of the data chunk (error 8 when there is none), with the stream at its first sample.
// A walk that was cut short before it is a premature end, reported only here, behind every
// message of the analysis.
std::uint32_t find_samples(input_stream& in, const chunk_index& chunks);

}  // namespace rondo
