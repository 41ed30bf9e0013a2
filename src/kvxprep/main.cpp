#include <cstdio>
#include <string_view>
#include <vector>

#include "kvxprep/run_kvxprep.hpp"
#include "util/memory_reuse.hpp"
#include "util/process_start.hpp"

int main(int argc, char* argv[]) {
  rondo::prepare_process();
  rondo::keep_freed_memory_for_reuse();
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return rondo::run_kvxprep(arguments, stdout, stderr);
}
