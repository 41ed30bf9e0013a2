#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rondo {

// A command line read as getopt_long reads it: options may stand anywhere, "--" ends them, and
// a unique prefix of a name stands for the name.
struct long_options {
  std::vector<std::string> given;     // the names of the options found, in their order
  std::vector<std::string> operands;  // everything else, in its order
  bool unknown = false;               // an option that is not one of the names
};

// None of the options takes a value.
long_options parse_long_options(std::span<const std::string_view> arguments,
                                std::span<const std::string_view> names);

}  // namespace rondo
