#include <cstdio>

#include "rondo/conversion_run.hpp"
#include "platform/process_signals.hpp"
#include "platform/program_main.hpp"

int rondo::program_main(std::span<const std::string_view> arguments) {
  prepare_process_signals();
  return run_rondo(arguments, stdout);
}
