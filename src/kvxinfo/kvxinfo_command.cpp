#include "kvxinfo/kvxinfo_command.hpp"

namespace rondo {

std::optional<kvxinfo_command> parse_kvxinfo_command(std::span<const std::string_view> arguments) {
  kvxinfo_command command;
  for (const std::string_view argument : arguments) {
    if (argument == "--json") {
      command.json = true;
    } else if (argument.starts_with("--")) {
      return std::nullopt;
    } else {
      command.files.emplace_back(argument);
    }
  }
  if (command.files.empty()) {
    return std::nullopt;
  }
  return command;
}

}  // namespace rondo
