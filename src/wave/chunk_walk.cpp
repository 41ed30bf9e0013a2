#include "wave/chunk_walk.hpp"

#include "util/failure.hpp"
#include "wave/field_reader.hpp"
#include "wave/riff_header.hpp"

namespace rondo {

// The walk ends quietly (not found) where the input ends at a chunk boundary, with up to three
// stray bytes behind the last chunk, or where the pad byte behind an odd-sized chunk would be.
// Anything else cut short by the end of the input is a premature end.
bool find_chunk(input_stream& in, const chunk_id& wanted) {
  in.rewind();
  check_riff_header(in);
  for (;;) {
    const auto id = read_chunk_id(in);
    if (!id) {
      return false;
    }
    if (*id == wanted) {
      return true;
    }
    const std::uint32_t size = read_u32le(in);
    skip_bytes(in, size);
    // RIFF pads a chunk of odd size to an even length.
    if (size % 2 == 1 && in.get() == input_stream::end_of_input) {
      return false;
    }
  }
}

std::uint32_t find_data_chunk(input_stream& in) {
  if (!find_chunk(in, data_id)) {
    report_error(error_code::no_data_chunk);
  }
  const std::uint32_t data_size = read_u32le(in);
  // No sample bytes are ever invented: a data chunk cut short is refused before any output.
  require_bytes(in, data_size);
  return data_size;
}

}  // namespace rondo
