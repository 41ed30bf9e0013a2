#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "kvx/kvx_inspection.hpp"
#include "kvx2wav/kvx2wav_command.hpp"
#include "wave/sound_container.hpp"

namespace rondo {

// Exit statuses of kvx2wav beside those of the shared file errors (1) and a premature end.
inline constexpr int kvx2wav_refused = 2;
inline constexpr int kvx2wav_usage = 3;

// Why a kvx file is not converted: the file, then one line per problem; or that its body does
// not fit in a WAVE file.
std::string invalid_kvx_message(std::string_view file_name, const kvx_summary& summary);
// A sound file in another format: the file, then one line that names the format.
std::string other_format_message(std::string_view file_name, sound_container container);
std::string too_large_message(std::string_view file_name);

// Writes the WAVE file for a valid kvx file and prints "Complete." at the end. An invalid file
// is refused before any output exists; a failure while writing removes the incomplete output.
void convert_kvx_to_wave(const kvx2wav_command& command, std::FILE* console);

// The whole program: the command line (the usage text when it is wrong), --help, --version, or
// the conversion; the messages in the encoding of the companions' rule.
// Returns the exit status.
int run_kvx2wav(std::span<const std::string_view> arguments, std::FILE* console);

}  // namespace rondo
