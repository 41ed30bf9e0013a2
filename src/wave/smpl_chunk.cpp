#include "wave/smpl_chunk.hpp"

#include "driver/messages.hpp"
#include "wave/chunk_walk.hpp"
#include "wave/field_reader.hpp"

namespace rondo {

namespace {

// 36 bytes of fixed fields and one 24-byte loop record, with no sampler-specific data.
constexpr std::uint32_t usable_smpl_size = 60;
// The fixed fields, then the loop record's cue point id and type.
constexpr std::uint32_t loop_start_offset = 44;

}  // namespace

// The size is judged before the command-line loop is looked at, so that a broken sampler chunk
// is reported even when its loop would not have been used.
void read_smpl_loop(input_stream& in, conversion_state& state, std::FILE* console) {
  if (!find_chunk(in, state, make_chunk_id("smpl"))) {
    return;
  }
  if (read_u32le(in) != usable_smpl_size) {
    print(console, messages::smpl_invalid);
    return;
  }
  if (state.loop_mode == loop_on) {
    return;
  }
  skip_bytes(in, loop_start_offset);
  state.loop_address = read_u32le(in);
  state.loop_mode = loop_on;
}

}  // namespace rondo
