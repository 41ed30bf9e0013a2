#include "wave/format_search.hpp"

#include "wave/chunk_walk.hpp"
#include "wave/field_reader.hpp"

namespace rondo {

std::optional<format_found> search_format(input_stream& in) {
  in.rewind();
  check_riff_header(in);
  const auto first = read_chunk_id(in);
  if (!first) {
    return std::nullopt;
  }
  std::optional<chunk_id> ahead;
  if (*first != fmt_id) {
    ahead = *first;
    if (!find_chunk(in, fmt_id)) {
      return std::nullopt;
    }
  }
  return format_found{read_fmt_body(in), ahead};
}

}  // namespace rondo
