#pragma once

#include <cstdint>

#include "util/input_stream.hpp"
#include "wave/riff_layout.hpp"

namespace rondo {

// Rewinds, checks the RIFF header again and walks the top-level chunks to the first one with
// the given id. When found, the stream stands at that chunk's size field.
bool find_chunk(input_stream& in, const chunk_id& wanted);

// Finds the data chunk (error 8 when there is none) and returns its size, with the stream at
// the first sample byte. A size larger than what the input still holds is a premature end.
std::uint32_t find_data_chunk(input_stream& in);

}  // namespace rondo
