/*
 * Runs the program once and turns a conversion_error into a message on stdout and the exit status.
 */
#include <cstdio>
#include <string_view>
#include <vector>

#include "driver/command_line.hpp"
#include "driver/conversion_run.hpp"
#include "driver/conversion_state.hpp"
#include "driver/error_reporter.hpp"
#include "driver/messages.hpp"

int main(int argc, char* argv[]) {
  rondo::print_banner(stdout);
  try {
    // Skips the program's name; with argc 0 there is none, and the range stays empty.
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    rondo::conversion_state state;
    const rondo::command_line files = rondo::parse_command_line(arguments, state);
    rondo::run_conversion(files, state, stdout);
  } catch (const rondo::conversion_error& error) {
    rondo::print(stdout, rondo::error_message(error));
    return rondo::exit_status(error);
  }
  return 0;
}
