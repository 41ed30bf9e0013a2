#pragma once

#include "driver/conversion_state.hpp"
#include "wave/field_reader.hpp"
#include "wave/input_stream.hpp"

namespace rondo {

// Rewinds, checks the RIFF header again and walks the top-level chunks to the first one with
// the given id. When found, the stream stands at that chunk's size field.
bool find_chunk(input_stream& in, conversion_state& state, const chunk_id& wanted);

// Finds the data chunk (error 8 when there is none), stores its size and leaves the stream at
// the first sample byte. A size larger than what the input still holds is a premature end.
void find_data_chunk(input_stream& in, conversion_state& state);

}  // namespace rondo
