#pragma once

#include <cstdint>
#include <string>

#include "kvx/kvx_inspection.hpp"

namespace rondo {

// "26(1AH)": a number in decimal, then in upper-case hexadecimal with the suffix H.
std::string decimal_and_hex(std::uint64_t value);

// One line, in Shift_JIS, that says where a kvx file breaks the format and how.
std::string describe_problem(const kvx_problem& problem);

// The name of the check, for machine-readable output.
const char* check_name(kvx_check check);

}  // namespace rondo
