#include "util/long_options.hpp"

#include <getopt.h>

#include <algorithm>

namespace rondo {

namespace {

// Far above any character, so that no option's value is mistaken for getopt's '?'.
constexpr int first_value = 256;

// The option getopt_long refused: a short one by its letter (it may stand inside a group such as
// "-qx"), a long one as the word that held it. A known letter is never refused on its own, so
// it comes from a long option given a value it does not take ("--quiet=yes").
std::string offending_word(const argument_vector& argv, int next, std::string_view letters) {
  if (optopt > 0 && optopt < 256 && letters.find(static_cast<char>(optopt)) == letters.npos) {
    return std::string{'-', static_cast<char>(optopt)};
  }
  return next > 0 ? std::string(argv[next - 1]) : std::string();
}

}  // namespace

usage_error refused_option(const argument_vector& argv, int next, int found,
                           std::string_view short_options) {
  if (found == ':') {
    // The option with no value was the last word; or, with mingw-w64's getopt_long, a flag was
    // given a value ("--quiet=yes"), which glibc's refuses as an unknown option.
    const std::string_view word = next > 0 ? argv[next - 1] : std::string_view();
    if (word.starts_with("--") && word.find('=') != std::string_view::npos) {
      return {usage_error::kind::unknown_option, std::string(word)};
    }
    return {usage_error::kind::missing_value, std::string(word)};
  }
  const std::string_view letters = short_options.substr(short_options.starts_with(':') ? 1 : 0);
  return {usage_error::kind::unknown_option, offending_word(argv, next, letters)};
}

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

  // A leading ':' makes getopt_long tell a missing value from an unknown option.
  std::string short_letters = ":";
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
    } else if (!result.wrong) {
      result.wrong = refused_option(argv, optind, found, short_letters);
    }
  }
  for (int at = optind; at < argc; ++at) {
    result.operands.emplace_back(argv[at]);
  }
  return result;
}

}  // namespace rondo
