#pragma once

#include <cstdint>
#include <span>

#include "util/byte_sink.hpp"
#include "util/input_stream.hpp"

namespace rondo {

// Unsigned 8-bit samples (mid level 0x80) become signed ones (mid level 0x00): the same as
// inverting the top bit of every byte, which is also its own inverse.
void flip_sign_bits(std::span<std::uint8_t> bytes);

// Copies size sample bytes from the input's position to the output, flipping 8-bit samples and
// passing 16-bit ones through unchanged. Memory use does not depend on size.
void transfer_samples(input_stream& in, byte_sink& out, std::uint32_t size, std::uint8_t bits);

}  // namespace rondo
