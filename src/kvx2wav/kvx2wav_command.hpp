#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "program/usage_error.hpp"

namespace rondo {

inline constexpr std::string_view wave_extension = ".wav";

struct kvx2wav_command {
  std::string kvx_file;
  std::string wave_file;
  // Only a name that the user gave may replace an existing file.
  bool wave_file_named = false;
  bool help = false;
  bool version = false;
  // How many more times the loop follows the audio up to its end, so that the wrap is heard.
  std::uint32_t repeat = 0;
};

// "[--repeat N] kvx_file [wave_file]"; without wave_file the output is kvx_file with ".wav"
// appended, so that it can never be the WAVE file that the kvx file was made from. --help and
// --version may stand anywhere, and need no file. None for an unknown option, an N that is not a
// whole number of at most 4294967295, or any other count.
command_or_error<kvx2wav_command> parse_kvx2wav_command(
    std::span<const std::string_view> arguments);

}  // namespace rondo
