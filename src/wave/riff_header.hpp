#pragma once

#include "driver/conversion_state.hpp"
#include "wave/input_stream.hpp"

namespace rondo {

// Reads the 12-byte RIFF header from offset 0 and requires the form type WAVE (error 1);
// stores the RIFF size, which nothing consults.
void check_riff_header(input_stream& in, conversion_state& state);

// Reads the format chunk, which must stand directly behind the RIFF header (error 2), into the
// format fields of the state. The 16 field bytes are read whatever size the chunk declares.
void read_fmt_chunk(input_stream& in, conversion_state& state);

}  // namespace rondo
