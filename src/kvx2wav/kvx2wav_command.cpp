#include "kvx2wav/kvx2wav_command.hpp"

#include <algorithm>
#include <array>

#include "base/number_text.hpp"
#include "program/long_options.hpp"

namespace rondo {

command_or_error<kvx2wav_command> parse_kvx2wav_command(
    std::span<const std::string_view> arguments) {
  constexpr std::array<std::string_view, 2> names{"help", "version"};
  constexpr std::array<std::string_view, 1> valued{"repeat"};
  const long_options options = parse_long_options(arguments, names, valued);
  if (options.wrong) {
    return *options.wrong;
  }
  kvx2wav_command command;
  if (!options.values.empty()) {
    const auto repeat = whole_number<std::uint32_t>(options.values.back().second);
    if (!repeat) {
      return usage_error{usage_error::kind::bad_value, "--repeat", options.values.back().second};
    }
    command.repeat = *repeat;
  }
  command.help = std::ranges::find(options.given, "help") != options.given.end();
  command.version = std::ranges::find(options.given, "version") != options.given.end();
  const std::vector<std::string>& files = options.operands;
  if (command.help || command.version) {
    return command;
  }
  if (files.empty()) {
    return usage_error{usage_error::kind::no_input};
  }
  if (files.size() > 2) {
    return usage_error{usage_error::kind::extra_operand, {}, files[2]};
  }
  command.kvx_file = files[0];
  if (files.size() == 2) {
    command.wave_file = files[1];
    command.wave_file_named = true;
  } else {
    command.wave_file = command.kvx_file + std::string(wave_extension);
  }
  return command;
}

}  // namespace rondo
