#pragma once

#include <cstdint>
#include <optional>

#include "platform/input_stream.hpp"
#include "wave/riff_layout.hpp"

namespace rondo {

// Reads of the input's fields. Every multi-byte number is little-endian, and an input that
// ends inside a field ends the run with the premature-end error.

std::uint8_t read_u8(input_stream& in);
std::uint16_t read_u16le(input_stream& in);
std::uint32_t read_u32le(input_stream& in);

// A four-byte block; none when the input ends inside it. Such a short block never matches an
// id, so it needs no end-of-file rule of its own.
std::optional<chunk_id> read_chunk_id(input_stream& in);

// Passes over count bytes, which must all be present.
void skip_bytes(input_stream& in, std::uint32_t count);

// Ends the run with the premature-end error unless count more bytes are present.
void require_bytes(input_stream& in, std::uint32_t count);

}  // namespace rondo
