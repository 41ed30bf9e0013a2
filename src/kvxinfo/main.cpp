#include <cstdio>

#include "kvxinfo/kvxinfo_run.hpp"
#include "platform/program_main.hpp"

// kvxinfo writes no file, so it keeps the signal dispositions it was started with.
int rondo::program_main(std::span<const std::string_view> arguments) {
  return run_kvxinfo(arguments, stdout);
}
