#pragma once

#include <cstdint>
#include <string>

#include "kvx/kvx_inspection.hpp"

namespace rondo {

// One line, in the message encoding, that says where a kvx file breaks the format and how.
std::string describe_problem(const kvx_problem& problem);

// The name of the check, for machine-readable output.
const char* check_name(kvx_check check);

// A sound format's name for machine-readable output ("flac") and for a reader ("FLAC").
const char* format_name(sound_format format);
const char* format_title(sound_format format);

}  // namespace rondo
