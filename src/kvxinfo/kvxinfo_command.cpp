#include "kvxinfo/kvxinfo_command.hpp"

#include <algorithm>
#include <array>

#include "util/long_options.hpp"

namespace rondo {

std::optional<kvxinfo_command> parse_kvxinfo_command(std::span<const std::string_view> arguments) {
  constexpr std::array<std::string_view, 4> names{"json", "brief", "help", "version"};
  const long_options options = parse_long_options(arguments, names);
  if (options.unknown) {
    return std::nullopt;
  }
  const auto given = [&](std::string_view name) {
    return std::ranges::find(options.given, name) != options.given.end();
  };
  kvxinfo_command command{given("json"), given("brief"), given("help"), given("version"),
                          options.operands};
  if (command.json && command.brief) {
    return std::nullopt;
  }
  if (command.files.empty() && !command.help && !command.version) {
    return std::nullopt;
  }
  return command;
}

}  // namespace rondo
