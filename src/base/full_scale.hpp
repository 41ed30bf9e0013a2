#pragma once

namespace rondo {

// The level of full scale for samples of 16 and of 8 bits: a sample of the value 1.0 is this
// level, as libsndfile reads and writes them, so 16-bit levels run from -32768 to 32767 and 8-bit
// ones from -128 to 127.
inline constexpr double full_scale_16 = 32768.0;
inline constexpr double full_scale_8 = 128.0;

}  // namespace rondo
