#pragma once

#include <string>

#include "platform/input_stream.hpp"

namespace rondo {

// What kvxinfo says of a WAVE file, in the message encoding: that RONDO converts it as it is,
// that kvxprep does and what keeps RONDO from it, or that it has no format chunk to judge.
std::string wave_verdict(input_stream& in);

}  // namespace rondo
