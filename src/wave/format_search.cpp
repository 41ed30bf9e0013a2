#include "wave/format_search.hpp"

#include <array>

#include "wave/chunk_walk.hpp"
#include "wave/field_reader.hpp"

namespace rondo {

namespace {

// The chunk's size was read once already, and the bytes it declares are all there.
std::optional<std::uint32_t> sub_format_of(input_stream& in, const chunk_place& place) {
  if (enter_chunk(in, place) < fmt_extensible_bytes) {
    return std::nullopt;
  }
  skip_bytes(in, sub_format_offset);
  const std::uint32_t code = read_u32le(in);
  std::array<std::uint8_t, sub_format_tail.size()> tail{};
  if (in.read(tail) != tail.size() || tail != sub_format_tail) {
    return std::nullopt;
  }
  return code;
}

}  // namespace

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
    in.rewind();
    in.skip(riff_header_bytes);
    if (const auto id = read_chunk_id(in)) {
      ahead = std::string(id->begin(), id->end());
    }
  }
  const wave_format format = read_fmt_fields(in, *index.fmt);
  if (format.format_tag != extensible_format) {
    return format_found{format, ahead};
  }
  return format_found{format, ahead, sub_format_of(in, *index.fmt)};
}

}  // namespace rondo
