/*
 * Prepares signals, memory reuse and library output, in that order, before run_kvxprep starts on
 * the arguments.
 */
#include <cstdio>

#include "kvxprep/run_kvxprep.hpp"
#include "util/library_output.hpp"
#include "util/memory_reuse.hpp"
#include "util/process_signals.hpp"
#include "util/program_main.hpp"

int rondo::program_main(std::span<const std::string_view> arguments) {
  prepare_process_signals();
  keep_freed_memory_for_reuse();
  return run_kvxprep(arguments, stdout, silence_library_output());
}
