#pragma once

// The small files that the runs of RONDO and kvx2wav under faults share: a plain WAVE file,
// what RONDO makes of it, and an old output that a run must replace or leave as it was.

#include <string>

#include "kvx/header_layout.hpp"
#include "support/kvx_bytes.hpp"
#include "support/wave_builder.hpp"

namespace rondo::test {

inline const bytes run_samples = ramp(1000, 0x10);
inline const bytes run_wave16 = simple_wave({1, 1, 22050, 16}, run_samples);
inline const bytes run_converted = kvx_file(header_fields(1, 1000, 2, 0, loop_off), run_samples);
inline const bytes run_old_output(77, 0x33);
inline const std::u8string run_complete = u8"Complete.\n";

}  // namespace rondo::test
