#pragma once

#include <string>
#include <vector>

#include "kvxprep/prep_options.hpp"

namespace rondo {

// Converts one sound file into its .kvx (or, with --wave, into the WAVE file that RONDO turns
// into the same .kvx). Returns the warnings, in order; a failure is thrown as the one failure
// type, with its message, and leaves no output behind.
std::vector<std::string> convert_sound_file(const std::string& input, const std::string& output,
                                            const prep_options& options);

}  // namespace rondo
