#include "kvxinfo/kvxinfo_run.hpp"

#include <algorithm>
#include <map>

#include "kvx/header_layout.hpp"
#include "kvx/kvx_inspection.hpp"
#include "kvx/kvx_problem_text.hpp"
#include "kvxinfo/brief_table.hpp"
#include "kvxinfo/kvx_report.hpp"
#include "kvxinfo/kvxinfo_messages.hpp"
#include "kvxinfo/loop_check.hpp"
#include "kvxinfo/loop_picture.hpp"
#include "kvxinfo/wave_verdict.hpp"
#include "util/ascii_case.hpp"
#include "util/companion_prologue.hpp"
#include "util/failure.hpp"
#include "util/folder_inputs.hpp"
#include "util/input_cause_text.hpp"
#include "util/input_stream.hpp"
#include "util/messages.hpp"
#include "util/name_text.hpp"
#include "util/number_text.hpp"
#include "util/output_file.hpp"
#include "util/path_text.hpp"
#include "wave/sound_container.hpp"

namespace rondo {

namespace {

std::string picture_title(std::string_view name, const kvx_summary& summary,
                          const loop_check& loop) {
  using namespace kvxinfo_messages;
  constexpr encoding utf8 = encoding::utf8;
  std::string title(own_name_of(name));
  if (summary.sample_rate) {
    title.append("  ").append(number_text(*summary.sample_rate)).append(" Hz");
  }
  title.append("  ").append(number_text(summary.fields.bits)).append(bits_unit.view(utf8));
  title.pop_back();  // the unit's line break
  if (summary.sample_rate) {
    const double seconds = static_cast<double>(summary.fields.sample_count) /
                           static_cast<double>(*summary.sample_rate);
    title.append("  ").append(decimal_text(seconds, 2)).append(picture_seconds.view(utf8));
  }
  if (loop.measured) {
    title.append("  ").append(picture_seam.view(utf8)).append(seam_text(loop.seam_db, utf8));
  }
  return title;
}

// Writes the picture aside and moves it into place, never over the input; a failure is
// printed and counted, and the other files go on.
int write_picture(const std::string& picture, const std::string& name, const input_stream& input,
                  const kvx_summary& summary, const body_look& look, std::FILE* console) {
  const picture_parts& parts = *look.picture;
  const std::string svg = loop_picture_svg(picture_title(name, summary, look.loop), parts.outline,
                                           parts.loop, parts.wrap);
  try {
    output_file out(picture, input.identity());
    out.write(std::span(reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()));
    out.close();
  } catch (const failure& error) {
    print(console, error_message(error));
    return kvxinfo_picture_not_written;
  }
  return kvxinfo_all_valid;
}

// "ファイル[b/x.kvx]の絵[pics/x.svg]は、先のファイル[a/x.kvx]の絵と同じ名前です。"
std::string same_picture_text(std::string_view name, std::string_view picture,
                              std::string_view first) {
  using namespace kvxinfo_messages;
  return file_text(name, same_picture_infix)
      .append(displayed_name(picture))
      .append(same_picture_middle.view())
      .append(displayed_name(first))
      .append(same_picture_suffix.view());
}

// A sound file that is not kvx, told by its first bytes: named, and a WAVE file judged by
// RONDO's rule, which reads its format chunk. JSON keeps the one problem that names it.
void report_other_format(const kvxinfo_command& command, std::FILE* console, brief_table& brief,
                         const std::string& name, input_stream& input, sound_container container,
                         std::uint8_t first_byte) {
  std::string what;
  if (container == sound_container::wave && !command.json) {
    what = wave_verdict(input);
  } else {
    what = describe_container(container);
  }
  if (input.read_failed()) {
    report_input_error(input_cause::read_failed, name);
  }
  if (command.brief) {
    brief.add_other(name, what);
  } else if (command.json) {
    print_json_other_format(console, name, container, first_byte);
  } else {
    print_text_other_format(console, name, what);
  }
}

// A folder's file that kvxinfo reports: one whose own name ends in .kvx, in any case.
bool is_kvx_name(std::string_view file) {
  const std::string_view own = own_name_of(file);
  return own.size() > kvx_extension.size() &&
         same_letters(own.substr(own.size() - kvx_extension.size()), kvx_extension);
}

// A folder of the command line that gives no file to report, named in the view's own form: in
// the text and --brief views a line, in JSON an object.
int report_folder(const kvxinfo_command& command, std::FILE* console, const command_input& folder) {
  using namespace kvxinfo_messages;
  if (folder.what == command_input::kind::unreadable_folder) {
    if (command.json) {
      print_json_unreadable_folder(console, folder.name, folder.cause);
    } else {
      print(console, unreadable_folder_text(folder.name, folder.cause));
    }
    return kvxinfo_some_unreadable;
  }
  if (command.json) {
    print_json_empty_folder(console, folder.name, folder.below);
    return kvxinfo_some_unreadable;
  }
  std::string text(messages::folder_prefix.view());
  text.append(displayed_name(folder.name)).append(no_kvx_files.view());
  if (folder.below > 0) {
    text.append(messages::folder_prefix.view())
        .append(displayed_name(folder.name))
        .append(kvx_below_infix.view())
        .append(number_text(folder.below))
        .append(kvx_below_suffix.view());
  }
  print(console, text);
  return kvxinfo_some_unreadable;
}

}  // namespace

int report_files(const kvxinfo_command& command, std::FILE* console) {
  int status = kvxinfo_all_valid;
  brief_table brief;
  // The first file of the run that each picture is of: files of one own name in several
  // folders would otherwise draw over each other's picture.
  std::map<std::string, std::string> pictured;
  for (const command_input& found :
       inputs_of_command(command.files, command.recursive, {}, is_kvx_name).inputs) {
    const std::string& name = found.name;
    if (found.what == command_input::kind::unreadable_folder ||
        found.what == command_input::kind::empty_folder) {
      status = std::max(status, report_folder(command, console, found));
      continue;
    }
    try {
      const auto input = open_input_file(name);
      const kvx_head head = read_kvx_head(*input);
      if (const auto container = sound_container_of(head.view())) {
        report_other_format(command, console, brief, name, *input, *container, head.bytes[0]);
        status = std::max(status, kvxinfo_some_invalid);
        continue;
      }
      const kvx_summary summary = inspect_kvx(head.view(), input->length());
      const body_look look = look_at_body(*input, summary, command.plot.has_value());
      if (input->read_failed()) {
        report_input_error(input_cause::read_failed, name);
      }
      if (command.brief) {
        if (summary.valid()) {
          brief.add_valid(name, summary);
        } else {
          brief.add_other(name, describe_problem(summary.problems.front()));
        }
      } else if (command.json) {
        print_json_report(console, name, summary, look.loop);
      } else {
        print_text_report(console, name, summary, look.loop);
      }
      if (!summary.valid()) {
        status = std::max(status, kvxinfo_some_invalid);
      }
      if (look.picture) {
        const std::string picture = picture_name(*command.plot, name);
        if (const auto [first, fresh] = pictured.try_emplace(picture, name); !fresh) {
          print(console, same_picture_text(name, picture, first->second));
          status = std::max(status, kvxinfo_picture_not_written);
        } else {
          status = std::max(status, write_picture(picture, name, *input, summary, look, console));
        }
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
