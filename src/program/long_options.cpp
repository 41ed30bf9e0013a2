#include "program/long_options.hpp"

#include <getopt.h>

#include <algorithm>

namespace rondo {

namespace {

// A command line as the C library's getopt reads it: a program name in front, the words as
// writable strings, and a null pointer behind. getopt permutes the pointers, so each reading
// has a vector of its own.
class argument_vector {
 public:
  explicit argument_vector(std::span<const std::string_view> arguments) {
    words_.emplace_back("program");
    words_.insert(words_.end(), arguments.begin(), arguments.end());
    for (std::string& word : words_) {
      pointers_.push_back(word.data());
    }
    pointers_.push_back(nullptr);
  }
  argument_vector(const argument_vector&) = delete;
  argument_vector& operator=(const argument_vector&) = delete;

  int count() const { return static_cast<int>(words_.size()); }
  char** data() { return pointers_.data(); }
  std::string_view operator[](int at) const { return pointers_[static_cast<std::size_t>(at)]; }

 private:
  std::vector<std::string> words_;
  std::vector<char*> pointers_;
};

// Far above any character, so that the value getopt_long gives a long name alone is never a
// letter or its '?' and ':'.
constexpr int first_long_only = 256;

int getopt_value(std::span<const option_form> forms, std::size_t form) {
  const char letter = forms[form].letter;
  return letter != '\0' ? letter : first_long_only + static_cast<int>(form);
}

// getopt_long's own forms of the table: the short options behind ':', which makes it tell a
// missing value from an unknown option, and the long ones, with their names as C strings,
// behind a row of nulls.
struct getopt_tables {
  std::string letters = ":";
  std::vector<std::string> names;
  std::vector<option> longs;

  explicit getopt_tables(std::span<const option_form> forms) {
    for (const option_form& form : forms) {
      names.emplace_back(form.name);
    }
    for (std::size_t at = 0; at < forms.size(); ++at) {
      const option_argument argument = forms[at].argument;
      const int has_arg = argument == option_argument::none       ? no_argument
                          : argument == option_argument::required ? required_argument
                                                                  : optional_argument;
      if (forms[at].letter != '\0') {
        letters.push_back(forms[at].letter);
        letters.append(argument == option_argument::none       ? ""
                       : argument == option_argument::required ? ":"
                                                               : "::");
      }
      longs.push_back({names[at].c_str(), has_arg, nullptr, getopt_value(forms, at)});
    }
    longs.push_back({nullptr, 0, nullptr, 0});
  }
};

// The option getopt_long refused: a short one by its letter (it may stand inside a group such as
// "-qx"), a long one as the word that held it. A known letter is never refused on its own, so
// it comes from a long option given a value it does not take ("--quiet=yes").
std::string offending_word(const argument_vector& argv, int next, std::string_view letters) {
  if (optopt > 0 && optopt < 256 && letters.find(static_cast<char>(optopt)) == letters.npos) {
    return std::string{'-', static_cast<char>(optopt)};
  }
  return next > 0 ? std::string(argv[next - 1]) : std::string();
}

// What getopt_long refused just now, at the index `next` it stands at: an option it does not
// know ('?'), or, for ':', one without its value.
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

}  // namespace

std::variant<std::vector<std::string>, usage_error> read_options(
    std::span<const std::string_view> arguments, std::span<const option_form> forms,
    const option_taker& take) {
  argument_vector argv(arguments);
  const int argc = argv.count();
  const getopt_tables tables(forms);
  restart_getopt();
  for (int found = 0; (found = ::getopt_long(argc, argv.data(), tables.letters.c_str(),
                                             tables.longs.data(), nullptr)) != -1;) {
    std::size_t form = 0;
    while (form < forms.size() && getopt_value(forms, form) != found) {
      ++form;
    }
    if (form == forms.size()) {
      return refused_option(argv, optind, found, tables.letters);
    }
    const auto value = optarg != nullptr ? std::optional<std::string_view>(optarg) : std::nullopt;
    if (std::optional<usage_error> refusal = take(form, value)) {
      return *std::move(refusal);
    }
  }
  std::vector<std::string> operands;
  for (int at = optind; at < argc; ++at) {
    operands.emplace_back(argv[at]);
  }
  return operands;
}

long_options parse_long_options(std::span<const std::string_view> arguments,
                                std::span<const std::string_view> names,
                                std::span<const std::string_view> valued,
                                std::span<const short_option> letters) {
  std::vector<option_form> forms;
  for (const std::string_view name : names) {
    const auto letter = std::ranges::find(letters, name, &short_option::name);
    forms.push_back({letter != letters.end() ? letter->letter : '\0', name, option_argument::none});
  }
  for (const std::string_view name : valued) {
    forms.push_back({'\0', name, option_argument::required});
  }
  long_options result;
  auto read = read_options(arguments, forms, [&](std::size_t form, auto value) {
    result.given.emplace_back(forms[form].name);
    if (value) {
      result.values.emplace_back(forms[form].name, *value);
    }
    return std::optional<usage_error>();
  });
  if (auto* refusal = std::get_if<usage_error>(&read)) {
    result.wrong = std::move(*refusal);
  } else {
    result.operands = std::move(std::get<std::vector<std::string>>(read));
  }
  return result;
}

}  // namespace rondo
