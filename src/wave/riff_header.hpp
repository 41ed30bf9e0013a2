#pragma once

#include <cstdint>

#include "util/input_stream.hpp"

namespace rondo {

// The format chunk's fields that a reader judges; the byte rate and block alignment are read
// past, since nothing depends on them.
struct wave_format {
  std::uint16_t format_tag = 0;
  std::uint16_t channel_count = 0;
  std::uint32_t sample_rate = 0;
  std::uint16_t bits_per_sample = 0;
};

// Reads the 12-byte RIFF header from offset 0 and requires the form type WAVE (error 1). The
// RIFF size is not judged: files with a size of 0 or one larger than the file are read alike.
void check_riff_header(input_stream& in);

// Reads the format chunk, which must stand directly behind the RIFF header (error 2). The 16
// field bytes are read whatever size the chunk declares.
wave_format read_fmt_chunk(input_stream& in);

// The same from the chunk's size field on, for a format chunk found elsewhere.
wave_format read_fmt_body(input_stream& in);

}  // namespace rondo
