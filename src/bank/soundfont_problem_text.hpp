#pragma once

#include <string>
#include <string_view>

#include "bank/soundfont_reader.hpp"

namespace rondo {

// One sentence, in the message encoding, that says what a bank has wrong and what is done
// about it; without the bank's name, which the caller puts before it.
std::string describe_soundfont_problem(const soundfont_problem& problem);

// Ends the reading of a bank that cannot be listed: status 1, with the bank's name and the
// sentence on a line.
[[noreturn]] void report_broken_soundfont(std::string_view bank, const soundfont_problem& problem);

}  // namespace rondo
