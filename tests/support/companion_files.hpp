#pragma once

// A small kvx file with a loop, and the WAVE file kvx2wav makes of it, written out field by
// field: the fixed pair of the companion programs' end-to-end tables.

#include <cstdint>

#include "kvx/header_layout.hpp"
#include "support/kvx_bytes.hpp"
#include "support/wave_builder.hpp"

namespace rondo::test {

inline const bytes companion_kvx = kvx_file(header_fields(0, 3, 4, 2, loop_on), {0x80, 0x00, 0x7F});

// What kvx2wav makes of companion_kvx: format, sampler chunk with the loop at 2, unsigned
// samples, pad.
inline const bytes companion_wave = [] {
  bytes out;
  append(out, "RIFF");
  append_u32(out, 4 + 24 + 68 + 8 + 4);
  append(out, "WAVEfmt ");
  for (const std::uint32_t field : {16u, 0x00010001u, 11025u, 11025u, 0x00080001u}) {
    append_u32(out, field);
  }
  append(out, "smpl");
  for (const std::uint32_t field :
       {60u, 0u, 0u, 90703u, 60u, 0u, 0u, 0u, 1u, 0u, 0u, 0u, 2u, 2u, 0u, 0u}) {
    append_u32(out, field);
  }
  append(out, "data");
  append_u32(out, 3);
  append(out, bytes{0x00, 0x80, 0xFF, 0x00});
  return out;
}();

}  // namespace rondo::test
