#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "kvx/header.hpp"
#include "util/input_stream.hpp"

namespace rondo {

// What a check of a kvx file can find wrong, with the offset it is about.
enum class kvx_check : std::uint8_t {
  wave_file,        // a RIFF WAVE file, for RONDO to convert; expected 'Z', found 'R' at 0
  header_complete,  // expected: the header's length; found: the file's length
  magic,            // a byte of "ZBK" or of the two zero bytes behind the width letter
  width,            // offset 3: 'P' (8 bits) or 'W' (16 bits)
  fixed_byte,       // a constant byte of the header
  rate_code,        // offset 11: a code from 0 to 10
  loop_mode,        // offset 14: 0xFF (loop) or 0x01 (no loop)
  body_length,      // expected: the length that agrees with the sample count
  body_too_long,    // the body is longer than any 32-bit data size
  not_kvx,          // another sound format, for kvxprep to convert; expected 'Z' at 0
};

// The sound formats kvxprep reads that a kvx file is most often mistaken for, by their magic.
enum class sound_format : std::uint8_t { flac, aiff, ogg, caf, w64, rf64 };

struct kvx_problem {
  kvx_check check;
  std::uint64_t offset;
  std::uint64_t expected;
  std::optional<std::uint64_t> alternative;  // a second allowed value, where there is one
  std::uint64_t found;
  std::optional<sound_format> format = std::nullopt;  // the format a not_kvx file is in
};

// The decoded header of a kvx file and everything in it that the format does not allow.
struct kvx_summary {
  // Whether the fields below were read: the header is complete and starts with the magic.
  bool decoded = false;
  kvx_fields fields;
  std::optional<std::uint32_t> sample_rate;  // none for a code outside the table
  std::uint64_t body_length = 0;
  std::vector<kvx_problem> problems;

  bool valid() const { return problems.empty(); }
  bool wave_file() const {
    return problems.size() == 1 && problems[0].check == kvx_check::wave_file;
  }
  // A WAVE file or another sound format: the one problem says what the file is instead.
  bool other_format() const {
    return problems.size() == 1 &&
           (problems[0].check == kvx_check::wave_file || problems[0].check == kvx_check::not_kvx);
  }
  bool loop_on() const;
};

// Decodes and checks a kvx file from its first bytes (up to the header's 256) and its length.
// A WAVE file, another sound format, a file shorter than the header, or one without the magic
// gives only that problem and no decoded fields.
kvx_summary inspect_kvx(std::span<const std::uint8_t> head, std::uint64_t file_length);

// Reads the header from the start of the stream, which is left at the first byte of the body.
kvx_summary read_kvx_summary(input_stream& in);

}  // namespace rondo
