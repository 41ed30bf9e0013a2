#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "kvx/header.hpp"
#include "platform/input_stream.hpp"

namespace rondo {

// What a check of a kvx file can find wrong, with the offset it is about.
enum class kvx_check : std::uint8_t {
  header_complete,  // expected: the header's length; found: the file's length
  magic,            // a byte of "ZBK" or of the two zero bytes behind the width letter
  width,            // offset 3: 'P' (8 bits) or 'W' (16 bits)
  fixed_byte,       // a constant byte of the header
  rate_code,        // offset 11: a code from 0 to 10
  loop_mode,        // offset 14: 0xFF (loop) or 0x01 (no loop)
  body_length,      // expected: the length that agrees with the sample count
  body_too_long,    // the body is longer than any 32-bit data size
};

// The check's name for machine-readable output ("rate_code").
const char* check_name(kvx_check check);

struct kvx_problem {
  kvx_check check;
  std::uint64_t offset;
  std::uint64_t expected;
  std::optional<std::uint64_t> alternative;  // a second allowed value, where there is one
  std::uint64_t found;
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
  bool loop_on() const;
};

// Decodes and checks a kvx file from its first bytes (up to the header's 256) and its length.
// A file shorter than the header, or one without the magic, gives only that problem and no
// decoded fields.
kvx_summary inspect_kvx(std::span<const std::uint8_t> head, std::uint64_t file_length);

// A file's first bytes, as many as it has up to a header's length.
struct kvx_head {
  kvx_header bytes{};
  std::size_t length = 0;

  std::span<const std::uint8_t> view() const { return std::span(bytes).first(length); }
};

// Reads them from the start of the stream, which is left at the first byte of the body.
kvx_head read_kvx_head(input_stream& in);

}  // namespace rondo
