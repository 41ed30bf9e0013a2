/*
 * Takes a loop start only from a sampler chunk of exactly 60 bytes.
 */
#include "wave/smpl_chunk.hpp"

#include "wave/field_reader.hpp"
#include "wave/riff_layout.hpp"

namespace rondo {

sampler_chunk read_sampler_chunk(input_stream& in, const chunk_index& index, bool take_loop) {
  sampler_chunk found;
  if (surely_absent(index.smpl, index)) {
    return found;
  }
  if (enter_chunk(in, index.smpl) != smpl_one_loop_bytes) {
    found.ignored = true;
    return found;
  }
  if (take_loop) {
    // Passes 44 bytes: nine fixed fields, then the loop record's first two.
    skip_bytes(in, smpl_loop_start_offset);
    found.loop = read_u32le(in);
  }
  return found;
}

}  // namespace rondo
