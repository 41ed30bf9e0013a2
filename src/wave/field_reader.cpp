#include "wave/field_reader.hpp"

#include <array>

#include "base/little_endian.hpp"
#include "text/file_errors.hpp"

namespace rondo {

std::uint8_t read_u8(input_stream& in) {
  // Compared as an int, so that a byte 0xFF is an ordinary 255 and not the end of the input.
  const int byte = in.get();
  if (byte == input_stream::end_of_input) {
    report_premature_end();
  }
  return static_cast<std::uint8_t>(byte);
}

// Byte by byte, so that the end of the input inside a field is always a premature end.
std::uint16_t read_u16le(input_stream& in) {
  const std::uint8_t low = read_u8(in);
  const std::array<std::uint8_t, 2> field{low, read_u8(in)};
  return load_u16le(field);
}

std::uint32_t read_u32le(input_stream& in) {
  std::array<std::uint8_t, 4> field{};
  for (std::uint8_t& byte : field) {
    byte = read_u8(in);
  }
  return load_u32le(field);
}

std::optional<chunk_id> read_chunk_id(input_stream& in) {
  chunk_id id{};
  if (in.read(id) != id.size()) {
    return std::nullopt;
  }
  return id;
}

void skip_bytes(input_stream& in, std::uint32_t count) {
  if (!in.skip(count)) {
    report_premature_end();
  }
}

void require_bytes(input_stream& in, std::uint32_t count) {
  if (!in.has_at_least(count)) {
    report_premature_end();
  }
}

}  // namespace rondo
