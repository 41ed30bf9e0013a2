#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/usage_error.hpp"

namespace rondo {

// A command line as the C library's getopt reads it: a program name in front, the words as
// writable strings, and a null pointer behind. getopt permutes the pointers, so each reader
// gets a vector of its own.
class argument_vector {
 public:
  explicit argument_vector(std::span<const std::string_view> arguments);
  argument_vector(const argument_vector&) = delete;
  argument_vector& operator=(const argument_vector&) = delete;

  int count() const { return static_cast<int>(words_.size()); }
  char** data() { return pointers_.data(); }
  std::string_view operator[](int at) const { return pointers_[static_cast<std::size_t>(at)]; }

 private:
  std::vector<std::string> words_;
  std::vector<char*> pointers_;
};

// A command line read as getopt_long reads it: options may stand anywhere, "--" ends them, and
// a unique prefix of a name stands for the name.
struct long_options {
  std::vector<std::string> given;     // the names of the options found, in their order
  std::vector<std::string> operands;  // everything else, in its order
  // An option that is not one of the names, or one without its value.
  std::optional<usage_error> wrong = std::nullopt;
  // The value of each option that takes one, by name, in their order.
  std::vector<std::pair<std::string, std::string>> values;
};

// Makes the C library's getopt start afresh at its next call, so that a process can read more
// than one command line.
void restart_getopt();

// What getopt_long refused just now, at the index `next` it stands at: an option it does not
// know ('?'), or, for ':', one without its value. `short_options` is the string it was given.
usage_error refused_option(const argument_vector& argv, int next, int found,
                           std::string_view short_options);

// A letter that stands for one of the names that take no value ("-R" for "--recursive").
struct short_option {
  char letter;
  std::string_view name;
};

// None of the `names` takes a value; each of `valued` takes one ("--name VALUE" or
// "--name=VALUE"). A short option is given by the name it stands for.
long_options parse_long_options(std::span<const std::string_view> arguments,
                                std::span<const std::string_view> names,
                                std::span<const std::string_view> valued = {},
                                std::span<const short_option> letters = {});

}  // namespace rondo
