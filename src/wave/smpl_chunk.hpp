#pragma once

#include <cstdint>
#include <optional>

#include "platform/input_stream.hpp"
#include "wave/chunk_walk.hpp"

namespace rondo {

// What the first sampler chunk of a file told.
struct sampler_chunk {
  // The first loop's start, when the chunk holds exactly one loop record and it was asked for.
  std::optional<std::uint32_t> loop;
  // There was a sampler chunk, but not of the one size that holds a single loop record.
  bool ignored = false;
};

// Reads the first sampler chunk of the index and, with take_loop, its first loop's start. The
// size is judged even without take_loop, so that a broken sampler chunk is reported when its
// loop would not have been used. A walk cut short before any sampler chunk is a premature end.
sampler_chunk read_sampler_chunk(input_stream& in, const chunk_index& index, bool take_loop);

}  // namespace rondo
