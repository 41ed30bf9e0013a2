#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "program/usage_error.hpp"

namespace rondo {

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

// How an option takes its value: "--fit 64K" and "--fit=64K" for a required one, only
// "--normalize=set" for an optional one.
enum class option_argument : std::uint8_t { none, required, optional };

// One option as the reader knows it: its letter ('\0' for a long name only) and long name.
struct option_form {
  char letter;
  std::string_view name;
  option_argument argument;
};

// What the reader does with an option found, by its place among the forms, with its value (none
// for an option that takes none, or an optional one not given): nothing, or the refusal that
// ends the reading.
using option_taker =
    std::function<std::optional<usage_error>(std::size_t form, std::optional<std::string_view>)>;

// Reads a command line as getopt_long does (options anywhere, "-j4", "-j 4", "--jobs=4", "--"
// ends them, a unique prefix of a long name stands for it) and hands each option found to take.
// The operands, in their order, or the first refusal: an option not among the forms, one
// without its value, or what take refused.
std::variant<std::vector<std::string>, usage_error> read_options(
    std::span<const std::string_view> arguments, std::span<const option_form> forms,
    const option_taker& take);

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
