/*
 * Prepares signal handling, then runs kvx2wav with standard output as its console.
 */
#include <cstdio>

#include "kvx2wav/kvx_to_wave.hpp"
#include "util/process_signals.hpp"
#include "util/program_main.hpp"

int rondo::program_main(std::span<const std::string_view> arguments) {
  prepare_process_signals();
  return run_kvx2wav(arguments, stdout);
}
