#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace rondo {

// Hints that point the way, one line each on standard error, and only when it is a terminal:
// standard output and every scripted run stay as they are. They are in the companions' language
// and encoding, which follow the user's locale, not in RONDO's own.

// After a refusal of a file kvxprep may convert (no format chunk first though one comes later,
// not linear PCM, not mono, not 8 or 16 bits, a rate outside the table): what the file holds
// and the command that may convert it, with the name as the user's shell reads it back. Nothing
// for any other failure, a file that cannot be read again, or a name that no command on this
// terminal gives safely (util/terminal.hpp).
void hint_after_refusal(std::FILE* diagnostics, const std::string& wave_file, int status);

// After a conversion whose loop address is at or past the last sample.
void hint_loop_past_end(std::FILE* diagnostics, std::uint32_t loop_address,
                        std::uint32_t sample_count);

}  // namespace rondo
