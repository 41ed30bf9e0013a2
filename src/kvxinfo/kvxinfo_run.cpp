#include "kvxinfo/kvxinfo_run.hpp"

#include <algorithm>

#include "kvx/kvx_inspection.hpp"
#include "kvx/kvx_messages.hpp"
#include "kvx/kvx_problem_text.hpp"
#include "kvxinfo/brief_table.hpp"
#include "kvxinfo/kvx_report.hpp"
#include "kvxinfo/kvxinfo_messages.hpp"
#include "kvxinfo/wave_verdict.hpp"
#include "util/companion_prologue.hpp"
#include "util/failure.hpp"
#include "util/input_stream.hpp"
#include "util/messages.hpp"

namespace rondo {

int report_files(const kvxinfo_command& command, std::FILE* console) {
  int status = kvxinfo_all_valid;
  brief_table brief;
  for (const std::string& name : command.files) {
    try {
      const auto input = open_input_file(name);
      const kvx_summary summary = read_kvx_summary(*input);
      // A WAVE file is judged by RONDO's rule, which reads its format chunk; JSON keeps the
      // one problem that names it.
      std::string what;
      if (summary.wave_file() && !command.json) {
        what = wave_verdict(*input);
      } else if (!summary.valid()) {
        what = describe_problem(summary.problems.front());
      }
      if (input->read_failed()) {
        report_input_error(input_cause::read_failed, name);
      }
      if (command.brief) {
        if (summary.valid()) {
          brief.add_valid(name, summary);
        } else {
          brief.add_other(name, what);
        }
      } else if (command.json) {
        print_json_report(console, name, summary);
      } else if (summary.wave_file()) {
        print_text_other_format(console, name, what);
      } else {
        print_text_report(console, name, summary);
      }
      if (!summary.valid()) {
        status = std::max(status, kvxinfo_some_invalid);
      }
    } catch (const failure& error) {
      if (command.brief) {
        brief.add_other(name, unreadable_text(error.cause));
      } else if (command.json) {
        print_json_unreadable(console, name, error.cause);
      } else {
        print_text_unreadable(console, name, error.cause);
      }
      status = kvxinfo_some_unreadable;
    }
  }
  if (command.brief) {
    print(console, brief.text());
  }
  return status;
}

namespace {

constexpr companion kvxinfo{.name = "kvxinfo",
                            .usage = [] { return std::string(kvxinfo_messages::usage.view()); },
                            .help_adds_common_options = true,
                            .usage_status = kvxinfo_usage,
                            .usage_errors_to_diagnostics = false};

companion_reading<kvxinfo_command> read_command(std::span<const std::string_view> arguments) {
  return reading_of(parse_kvxinfo_command(arguments));
}

}  // namespace

int run_kvxinfo(std::span<const std::string_view> arguments, std::FILE* console) {
  return run_companion(
      kvxinfo, arguments, console, stderr, read_command,
      [console](const kvxinfo_command& command) { return report_files(command, console); });
}

}  // namespace rondo
