#include "kvxinfo/kvxinfo_run.hpp"

#include <algorithm>

#include "kvx/kvx_inspection.hpp"
#include "kvxinfo/kvx_report.hpp"
#include "kvxinfo/kvxinfo_messages.hpp"
#include "util/encoding_rule.hpp"
#include "util/failure.hpp"
#include "util/input_stream.hpp"
#include "util/messages.hpp"

namespace rondo {

int report_files(const kvxinfo_command& command, std::FILE* console) {
  int status = kvxinfo_all_valid;
  for (const std::string& name : command.files) {
    try {
      const auto input = open_input_file(name);
      const kvx_summary summary = read_kvx_summary(*input);
      if (input->read_failed()) {
        report_input_error(input_cause::read_failed, name);
      }
      if (command.json) {
        print_json_report(console, name, summary);
      } else {
        print_text_report(console, name, summary);
      }
      if (!summary.valid()) {
        status = std::max(status, kvxinfo_some_invalid);
      }
    } catch (const failure& error) {
      if (command.json) {
        print_json_unreadable(console, name, error.cause);
      } else {
        print_text_unreadable(console, name, error.cause);
      }
      status = kvxinfo_some_unreadable;
    }
  }
  return status;
}

int run_kvxinfo(std::span<const std::string_view> arguments, std::FILE* console) {
  const message_encoding_scope encoding(companion_encoding(stderr));
  const auto command = parse_kvxinfo_command(arguments);
  if (!command) {
    print(console, kvxinfo_messages::usage);
    return kvxinfo_usage;
  }
  if (command->help) {
    print(console, kvxinfo_messages::usage);
    print(console, messages::common_options);
    return kvxinfo_all_valid;
  }
  if (command->version) {
    print(console, version_text("kvxinfo"));
    return kvxinfo_all_valid;
  }
  return report_files(*command, console);
}

}  // namespace rondo
