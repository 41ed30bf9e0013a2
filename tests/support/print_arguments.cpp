// Stands for kvxprep where a test pastes a suggested command into a real shell: it prints each
// argument it was handed, each ended by a null byte, which no argument holds.

#include <cstdio>

#include "platform/program_main.hpp"

int rondo::program_main(std::span<const std::string_view> arguments) {
  for (const std::string_view argument : arguments) {
    std::fwrite(argument.data(), 1, argument.size(), stdout);
    std::fputc('\0', stdout);
  }
  return 0;
}
