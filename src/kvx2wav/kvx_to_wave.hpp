#pragma once

#include <cstdio>
#include <string>

#include "kvx/kvx_inspection.hpp"
#include "kvx2wav/kvx2wav_command.hpp"

namespace rondo {

// Exit statuses of kvx2wav beside those of the shared file errors (1) and a premature end.
inline constexpr int kvx2wav_refused = 2;
inline constexpr int kvx2wav_usage = 3;

// Why a kvx file is not converted; thrown before any output exists.
struct kvx_refused {
  std::string file_name;
  kvx_summary summary;
  bool too_large_for_wave = false;
};

// The message for a refusal: the file, then one line per problem.
std::string refusal_message(const kvx_refused& refusal);

// Writes the WAVE file for a valid kvx file and prints "Complete." at the end. A failure while
// writing removes the incomplete output.
void convert_kvx_to_wave(const kvx2wav_command& command, std::FILE* console);

}  // namespace rondo
