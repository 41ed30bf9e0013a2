#include <cstdio>

#include "kvx2wav/kvx_to_wave.hpp"
#include "platform/process_signals.hpp"
#include "platform/program_main.hpp"

int rondo::program_main(std::span<const std::string_view> arguments) {
  prepare_process_signals();
  return run_kvx2wav(arguments, stdout);
}
