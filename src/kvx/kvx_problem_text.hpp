#pragma once

#include <cstdint>
#include <string>

#include "kvx/kvx_inspection.hpp"

namespace rondo {

// One line, in the message encoding, that says where a kvx file breaks the format and how.
std::string describe_problem(const kvx_problem& problem);

// The name of the check, for machine-readable output.
const char* check_name(kvx_check check);

}  // namespace rondo
