/*
 * Finds the format chunk through index_chunks and reads its fields, noting the first chunk's id
 * when another stands in front.
 */
#include "wave/format_search.hpp"

#include "wave/chunk_walk.hpp"
#include "wave/field_reader.hpp"

namespace rondo {

std::optional<format_found> search_format(input_stream& in) {
  if (!is_riff_wave(in)) {
    return std::nullopt;
  }
  const chunk_index index = index_chunks(in);
  if (!index.fmt) {
    return std::nullopt;
  }
  std::optional<std::string> ahead;
  if (index.fmt->offset != riff_header_bytes) {
    // The walk has moved the stream; read_fmt_fields later repositions it by itself.
    in.rewind();
    in.skip(riff_header_bytes);
    if (const auto id = read_chunk_id(in)) {
      ahead = std::string(id->begin(), id->end());
    }
  }
  return format_found{read_fmt_fields(in, *index.fmt), ahead};
}

}  // namespace rondo
