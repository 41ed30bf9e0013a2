#include "kvxinfo/kvxinfo_command.hpp"

#include <algorithm>
#include <array>

#include "platform/path_text.hpp"
#include "program/long_options.hpp"

namespace rondo {

command_or_error<kvxinfo_command> parse_kvxinfo_command(
    std::span<const std::string_view> arguments) {
  constexpr std::array<std::string_view, 5> names{"json", "brief", "help", "version", "recursive"};
  constexpr std::array<std::string_view, 2> valued{"plot", "html"};
  constexpr std::array<short_option, 1> letters{short_option{'R', "recursive"}};
  const long_options options = parse_long_options(arguments, names, valued, letters);
  if (options.wrong) {
    return *options.wrong;
  }
  const auto given = [&](std::string_view name) {
    return std::ranges::find(options.given, name) != options.given.end();
  };
  kvxinfo_command command{.json = given("json"),
                          .brief = given("brief"),
                          .help = given("help"),
                          .version = given("version"),
                          .recursive = given("recursive"),
                          .files = options.operands,
                          .plot = std::nullopt,
                          .html = std::nullopt};
  if (command.json && command.brief) {
    return usage_error{usage_error::kind::options_conflict, "--json", "--brief"};
  }
  for (const auto& [name, value] : options.values) {
    (name == "plot" ? command.plot : command.html) = value;
  }
  if (command.html && command.html->empty()) {
    return usage_error{usage_error::kind::bad_value, "--html", ""};
  }
  if (command.plot && command.plot->empty()) {
    return usage_error{usage_error::kind::bad_value, "--plot", ""};
  }
  if (command.plot && command.files.size() > 1 && !names_a_folder(*command.plot)) {
    return usage_error{usage_error::kind::folder_needed, "--plot", *command.plot};
  }
  if (command.files.empty() && !command.help && !command.version) {
    return usage_error{usage_error::kind::no_input};
  }
  return command;
}

bool names_a_folder(std::string_view plot) {
  // back() on an empty view is undefined, so the emptiness test has to come first.
  return !plot.empty() && folder_separators.find(plot.back()) != std::string_view::npos;
}

std::string picture_name(std::string_view plot, std::string_view input) {
  if (!names_a_folder(plot)) {
    return std::string(plot);
  }
  // The folder already ends with its separator: "pics/" and "a/x.kvx" give "pics/x.svg".
  return std::string(plot).append(replace_extension(own_name_of(input), ".svg"));
}

}  // namespace rondo
