#include "util/long_options.hpp"

#include <getopt.h>

#include <algorithm>

namespace rondo {

namespace {

// Far above any character, so that no option's value is mistaken for getopt's '?'.
constexpr int first_value = 256;

}  // namespace

// glibc scans afresh from an index of 0, which also forgets where it stood inside a group of
// short options; getopt's own messages stay off, since each program words its own.
void restart_getopt() {
  optind = 0;
  opterr = 0;
}

argument_vector::argument_vector(std::span<const std::string_view> arguments) {
  words_.emplace_back("program");
  words_.insert(words_.end(), arguments.begin(), arguments.end());
  for (std::string& word : words_) {
    pointers_.push_back(word.data());
  }
  pointers_.push_back(nullptr);
}

long_options parse_long_options(std::span<const std::string_view> arguments,
                                std::span<const std::string_view> names,
                                std::span<const std::string_view> valued,
                                std::span<const short_option> letters) {
  argument_vector argv(arguments);
  std::vector<std::string> option_names(names.begin(), names.end());
  option_names.insert(option_names.end(), valued.begin(), valued.end());
  std::vector<option> table;
  for (std::size_t i = 0; i < option_names.size(); ++i) {
    table.push_back({option_names[i].c_str(), i < names.size() ? no_argument : required_argument,
                     nullptr, first_value + static_cast<int>(i)});
  }
  table.push_back({nullptr, 0, nullptr, 0});

  std::string short_letters;
  for (const short_option& letter : letters) {
    short_letters += letter.letter;
  }
  long_options result;
  restart_getopt();
  const int argc = argv.count();
  for (int found = 0; (found = ::getopt_long(argc, argv.data(), short_letters.c_str(), table.data(),
                                             nullptr)) != -1;) {
    const auto letter = std::ranges::find(letters, found, &short_option::letter);
    if (letter != letters.end()) {
      result.given.emplace_back(letter->name);
    } else if (found >= first_value) {
      const auto index = static_cast<std::size_t>(found - first_value);
      result.given.push_back(option_names[index]);
      if (index >= names.size()) {
        result.values.emplace_back(option_names[index], optarg);
      }
    } else {
      result.unknown = true;
    }
  }
  for (int at = optind; at < argc; ++at) {
    result.operands.emplace_back(argv[at]);
  }
  return result;
}

}  // namespace rondo
