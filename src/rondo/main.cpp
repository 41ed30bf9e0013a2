#include <cstdio>

#include "platform/process_signals.hpp"
#include "platform/program_main.hpp"
#include "rondo/conversion_run.hpp"

int rondo::program_main(std::span<const std::string_view> arguments) {
  prepare_process_signals();
  return run_rondo(arguments, stdout);
}
