#include "kvx2wav/kvx2wav_command.hpp"

namespace rondo {

std::optional<kvx2wav_command> parse_kvx2wav_command(std::span<const std::string_view> arguments) {
  if (arguments.empty() || arguments.size() > 2) {
    return std::nullopt;
  }
  kvx2wav_command command;
  command.kvx_file = arguments[0];
  if (arguments.size() == 2) {
    command.wave_file = arguments[1];
    command.wave_file_named = true;
  } else {
    command.wave_file = command.kvx_file + std::string(wave_extension);
  }
  return command;
}

}  // namespace rondo
