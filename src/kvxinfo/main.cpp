#include <cstdio>
#include <string_view>
#include <vector>

#include "driver/messages.hpp"
#include "kvxinfo/kvxinfo_command.hpp"
#include "kvxinfo/kvxinfo_messages.hpp"
#include "kvxinfo/kvxinfo_run.hpp"

int main(int argc, char* argv[]) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const auto command = rondo::parse_kvxinfo_command(arguments);
  if (!command) {
    rondo::print(stdout, rondo::kvxinfo_messages::usage);
    return rondo::kvxinfo_usage;
  }
  return rondo::run_kvxinfo(*command, stdout);
}
