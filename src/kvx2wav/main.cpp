#include <cstdio>
#include <string_view>
#include <vector>

#include "driver/error_reporter.hpp"
#include "driver/messages.hpp"
#include "kvx2wav/kvx2wav_command.hpp"
#include "kvx2wav/kvx2wav_messages.hpp"
#include "kvx2wav/kvx_to_wave.hpp"

int main(int argc, char* argv[]) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const auto command = rondo::parse_kvx2wav_command(arguments);
  if (!command) {
    rondo::print(stdout, rondo::kvx2wav_messages::usage);
    return rondo::kvx2wav_usage;
  }
  try {
    rondo::convert_kvx_to_wave(*command, stdout);
  } catch (const rondo::conversion_error& error) {
    rondo::print(stdout, rondo::error_message(error));
    return rondo::exit_status(error);
  } catch (const rondo::kvx_refused& refusal) {
    rondo::print(stdout, rondo::refusal_message(refusal));
    return rondo::kvx2wav_refused;
  }
  return 0;
}
