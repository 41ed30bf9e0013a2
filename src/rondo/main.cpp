/*
 * Prepares signal handling before any other work, then runs the program with standard output as
 * its console.
 */
#include <cstdio>

#include "rondo/conversion_run.hpp"
#include "util/process_signals.hpp"
#include "util/program_main.hpp"

int rondo::program_main(std::span<const std::string_view> arguments) {
  prepare_process_signals();
  return run_rondo(arguments, stdout);
}
