#include <cstdio>
#include <string_view>
#include <vector>

#include "rondo/conversion_run.hpp"
#include "util/process_signals.hpp"

int main(int argc, char* argv[]) {
  rondo::prepare_process_signals();
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return rondo::run_rondo(arguments, stdout);
}
