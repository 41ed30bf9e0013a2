#pragma once

#include <cstdint>
#include <optional>

#include "platform/input_stream.hpp"
#include "wave/riff_layout.hpp"

namespace rondo {

// Where a top-level chunk lies: the offset of its id, and the size it declares (none when the
// input ends inside the size field).
struct chunk_place {
  std::uint64_t offset = 0;
  std::optional<std::uint32_t> size;

  std::uint64_t body() const { return offset + chunk_header_bytes; }
  friend bool operator==(const chunk_place&, const chunk_place&) = default;
};

// What one walk over the top-level chunks found: the first chunk of each id that a reader
// uses. The walk ends quietly where the input ends at a chunk boundary, with up to three stray
// bytes behind the last chunk, or where the pad byte behind an odd-sized chunk would be; it is
// cut short where the input ends inside a chunk's size or body, and then nothing behind that
// point was seen. It stops once it has seen the sampler and the data chunk.
struct chunk_index {
  std::optional<chunk_place> fmt;
  std::optional<chunk_place> smpl;
  std::optional<chunk_place> data;
  bool cut_short = false;

  friend bool operator==(const chunk_index&, const chunk_index&) = default;
};

// Walks the chunks behind the RIFF header, from offset 12, whatever the header holds. Reports
// nothing: what the walk met is for the reader of each chunk to judge.
chunk_index index_chunks(input_stream& in);

// Whether the input is known to hold no such chunk: it is not there, and the walk saw the input
// to its end.
inline bool surely_absent(const std::optional<chunk_place>& place, const chunk_index& index) {
  return !place && !index.cut_short;
}

// Puts the stream at a chunk's body, behind its declared size (a premature end when the walk
// met the end inside the size or before the chunk), and returns that size.
std::uint32_t enter_chunk(input_stream& in, const std::optional<chunk_place>& place);

// The data chunk's size, with the stream at the first sample byte; none when the file surely
// holds no data chunk. A size larger than what the input still holds is a premature end.
std::optional<std::uint32_t> find_data_chunk(input_stream& in, const chunk_index& index);

}  // namespace rondo
