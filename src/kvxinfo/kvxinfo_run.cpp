#include "kvxinfo/kvxinfo_run.hpp"

#include <algorithm>

#include "driver/command_line.hpp"
#include "driver/error_reporter.hpp"
#include "driver/messages.hpp"
#include "kvx/kvx_inspection.hpp"
#include "kvxinfo/kvx_report.hpp"

namespace rondo {

int run_kvxinfo(const kvxinfo_command& command, std::FILE* console) {
  int status = kvxinfo_all_valid;
  for (const std::string& name : command.files) {
    try {
      const auto input = open_input_file(name);
      const kvx_summary summary = read_kvx_summary(*input);
      if (command.json) {
        print_json_report(console, name, summary);
      } else {
        print_text_report(console, name, summary);
      }
      if (!summary.valid()) {
        status = std::max(status, kvxinfo_some_invalid);
      }
    } catch (const conversion_error& error) {
      if (command.json) {
        print_json_unreadable(console, name);
      } else {
        print(console, error_message(error));
      }
      status = kvxinfo_some_unreadable;
    }
  }
  return status;
}

}  // namespace rondo
