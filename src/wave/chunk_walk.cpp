#include "wave/chunk_walk.hpp"

#include <array>

#include "base/little_endian.hpp"
#include "text/file_errors.hpp"
#include "wave/field_reader.hpp"

namespace rondo {

namespace {

// The size field of the chunk whose id was just read; none when the input ends inside it.
std::optional<std::uint32_t> read_size(input_stream& in) {
  std::array<std::uint8_t, 4> field{};
  if (in.read(field) != field.size()) {
    return std::nullopt;
  }
  return load_u32le(field);
}

void note_first(std::optional<chunk_place>& slot, const chunk_place& place) {
  if (!slot) {
    slot = place;
  }
}

}  // namespace

chunk_index index_chunks(input_stream& in) {
  chunk_index index;
  in.rewind();
  if (!in.skip(riff_header_bytes)) {
    return index;
  }
  for (std::uint64_t offset = riff_header_bytes; !(index.smpl && index.data);) {
    const auto id = read_chunk_id(in);
    if (!id) {
      break;
    }
    const chunk_place place{offset, read_size(in)};
    if (*id == fmt_id) {
      note_first(index.fmt, place);
    } else if (*id == smpl_id) {
      note_first(index.smpl, place);
    } else if (*id == data_id) {
      note_first(index.data, place);
    }
    if (!place.size || !in.skip(*place.size)) {
      index.cut_short = true;
      break;
    }
    offset = place.body() + *place.size;
    // RIFF pads a chunk of odd size to an even length.
    if (*place.size % 2 == 1) {
      if (in.get() == input_stream::end_of_input) {
        break;
      }
      ++offset;
    }
  }
  return index;
}

std::uint32_t enter_chunk(input_stream& in, const std::optional<chunk_place>& place) {
  if (!place || !place->size) {
    report_premature_end();
  }
  in.rewind();
  if (!in.skip(place->body())) {
    report_premature_end();
  }
  return *place->size;
}

std::optional<std::uint32_t> find_data_chunk(input_stream& in, const chunk_index& index) {
  if (surely_absent(index.data, index)) {
    return std::nullopt;
  }
  const std::uint32_t data_size = enter_chunk(in, index.data);
  // No sample bytes are ever invented: a data chunk cut short is refused before any output.
  require_bytes(in, data_size);
  return data_size;
}

}  // namespace rondo
