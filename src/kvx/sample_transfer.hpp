#pragma once

#include <cstdint>

#include "base/byte_sink.hpp"
#include "platform/input_stream.hpp"

namespace rondo {

// Copies size sample bytes from the input's position to the output, flipping 8-bit samples and
// passing 16-bit ones through unchanged. Memory use does not depend on size.
void transfer_samples(input_stream& in, byte_sink& out, std::uint32_t size, std::uint8_t bits);

}  // namespace rondo
