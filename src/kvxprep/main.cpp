#include <cstdio>

#include "kvxprep/run_kvxprep.hpp"
#include "platform/library_silence.hpp"
#include "platform/memory_reuse.hpp"
#include "platform/process_signals.hpp"
#include "platform/program_main.hpp"

int rondo::program_main(std::span<const std::string_view> arguments) {
  prepare_process_signals();
  keep_freed_memory_for_reuse();
  return run_kvxprep(arguments, stdout, silence_library_output());
}
