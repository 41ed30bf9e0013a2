// The main of every program: the arguments come as the bytes the system holds.
#include <string_view>
#include <vector>

#include "platform/program_main.hpp"

int main(int argc, char* argv[]) {
  rondo::make_process_safe();
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return rondo::program_main(arguments);
}
