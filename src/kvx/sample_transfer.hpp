#pragma once

#include <cstdint>
#include <span>

#include "driver/conversion_state.hpp"
#include "kvx/output_file.hpp"
#include "wave/input_stream.hpp"

namespace rondo {

// Unsigned 8-bit samples (mid level 0x80) become signed ones (mid level 0x00): the same as
// inverting the top bit of every byte.
void flip_sign_bits(std::span<std::uint8_t> bytes);

// Copies data_size sample bytes from the input's position to the output, converting 8-bit
// samples and passing 16-bit ones through unchanged. Memory use does not depend on data_size.
void transfer_samples(input_stream& in, output_file& out, const conversion_state& state);

}  // namespace rondo
