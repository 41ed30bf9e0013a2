#include "util/long_options.hpp"

#include <getopt.h>

namespace rondo {

namespace {

// Far above any character, so that no option's value is mistaken for getopt's '?'.
constexpr int first_value = 256;

}  // namespace

long_options parse_long_options(std::span<const std::string_view> arguments,
                                std::span<const std::string_view> names) {
  std::vector<std::string> words{"program"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  const std::vector<std::string> option_names(names.begin(), names.end());
  std::vector<option> table;
  for (std::size_t i = 0; i < option_names.size(); ++i) {
    table.push_back(
        {option_names[i].c_str(), no_argument, nullptr, first_value + static_cast<int>(i)});
  }
  table.push_back({nullptr, 0, nullptr, 0});

  long_options result;
  // 0 starts getopt afresh, so that a process can read more than one command line.
  optind = 0;
  opterr = 0;
  const int argc = static_cast<int>(words.size());
  for (int found = 0;
       (found = ::getopt_long(argc, argv.data(), "", table.data(), nullptr)) != -1;) {
    if (found >= first_value) {
      result.given.push_back(option_names[static_cast<std::size_t>(found - first_value)]);
    } else {
      result.unknown = true;
    }
  }
  for (int at = optind; at < argc; ++at) {
    result.operands.emplace_back(argv[static_cast<std::size_t>(at)]);
  }
  return result;
}

}  // namespace rondo
