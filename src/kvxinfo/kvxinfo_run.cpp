#include "kvxinfo/kvxinfo_run.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/ascii_case.hpp"
#include "base/number_text.hpp"
#include "kvx/header_layout.hpp"
#include "kvx/kvx_inspection.hpp"
#include "kvxinfo/audition_page.hpp"
#include "kvxinfo/bank_report.hpp"
#include "kvxinfo/brief_table.hpp"
#include "kvxinfo/file_picture.hpp"
#include "kvxinfo/kvx_report.hpp"
#include "kvxinfo/kvxinfo_messages.hpp"
#include "kvxinfo/loop_check.hpp"
#include "kvxinfo/loop_picture.hpp"
#include "kvxinfo/wave_verdict.hpp"
#include "platform/directory.hpp"
#include "platform/file_identity.hpp"
#include "platform/folder_inputs.hpp"
#include "platform/input_stream.hpp"
#include "platform/output_file.hpp"
#include "platform/path_text.hpp"
#include "platform/placed_outputs.hpp"
#include "platform/temporary_kind.hpp"
#include "program/companion_prologue.hpp"
#include "text/file_errors.hpp"
#include "text/input_cause_text.hpp"
#include "text/messages.hpp"
#include "text/name_text.hpp"
#include "wave/sound_container.hpp"
#include "wording/container_text.hpp"
#include "wording/kvx_problem_text.hpp"

namespace rondo {

namespace {

// Writes the picture aside and moves it into place, never over the input nor over a picture
// of the run; a failure is printed and counted, and the other files go on.
int write_picture(const std::string& picture, const output_claim& claim, const input_stream& input,
                  const kvx_summary& summary, const body_look& look, std::FILE* console) {
  const std::string svg = file_picture_svg(claim.owner, summary, look);
  try {
    output_file out(picture, input.identity(), output_file::existing::replace,
                    temporary_kind::unnamed, &claim);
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
  return fill(same_picture,
              {name_at("file", name), name_at("picture", picture), name_at("first", first)});
}

// "ファイル[y.kvx]の絵[./y.svg]は、入力[y.svg]と同じファイルです。"
std::string picture_is_input_text(std::string_view name, std::string_view picture,
                                  std::string_view input) {
  using namespace kvxinfo_messages;
  return fill(picture_is_input,
              {name_at("file", name), name_at("picture", picture), name_at("input", input)});
}

// The pictures of one run. Every file of the run is known before the first picture is written,
// so that none is drawn over another file of the run; of files of one own name in several
// folders the first has its picture, and a name that the letters cannot tell from an earlier
// picture's (a link, a file system that ignores case) is refused as that picture is placed.
class run_pictures {
 public:
  run_pictures(const std::string& plot, const std::vector<std::string>& files)
      : plot_(plot), placed_(same_picture_text) {
    for (const std::string& name : files) {
      inputs_.add(name);
    }
  }

  int draw(const std::string& name, const input_stream& input, const kvx_summary& summary,
           const body_look& look, std::FILE* console) {
    const std::string picture = picture_name(plot_, name);
    if (const auto [first, fresh] = pictured_.try_emplace(output_name_key(picture), name); !fresh) {
      print(console, same_picture_text(name, picture, first->second));
      return kvxinfo_picture_not_written;
    }
    if (const std::optional<std::string> other = inputs_.input_at(picture, input.identity())) {
      print(console, picture_is_input_text(name, picture, *other));
      return kvxinfo_picture_not_written;
    }
    return write_picture(picture, output_claim{placed_, pictured_.size(), name}, input, summary,
                         look, console);
  }

  // Whether an output of the run by this name would be one of the pictures of these files.
  bool would_draw(const std::string& name, const std::vector<std::string>& files) const {
    const std::string key = output_name_key(name);
    return std::ranges::any_of(files, [&](const std::string& file) {
      return output_name_key(picture_name(plot_, file)) == key;
    });
  }

 private:
  std::string plot_;
  std::map<std::string, std::string> pictured_;
  run_inputs inputs_;
  placed_outputs placed_;
};

// A sound file that is not kvx, told by its first bytes: named, and a WAVE file judged by
// RONDO's rule, which reads its format chunk. JSON keeps the one problem that names it.
void report_other_format(const kvxinfo_command& command, std::FILE* console, brief_table& brief,
                         std::optional<audition_page>& page, const std::string& name,
                         input_stream& input, sound_container container, std::uint8_t first_byte) {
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
  if (page) {
    page->add_other(
        name, page_text([&] { return other_format_line(name, describe_container(container)); }));
  }
}

// A sample bank, listed with its reader in the run's view; the page names it as the text does.
void report_bank(const kvxinfo_command& command, std::FILE* console, brief_table& brief,
                 std::optional<audition_page>& page, const std::string& name, input_stream& input,
                 listed_bank_kind format, std::uint8_t first_byte) {
  const bank_listing bank = list_bank(input, name, format);
  if (command.brief) {
    brief.add_bank(name, bank_what(bank), bank_brief_rows(bank), bank_problem_lines(bank));
  } else if (command.json) {
    print_json_bank(console, name, bank, first_byte);
  } else {
    print(console, bank_text(name, bank));
  }
  if (page) {
    page->add_other(name, page_text([&] { return bank_text(name, bank); }));
  }
}

// A folder of the command line that gives no file, which is reported instead.
bool is_folder_without_files(const command_input& found) {
  return found.what == command_input::kind::unreadable_folder ||
         found.what == command_input::kind::empty_folder;
}

// The files the run reports on, in order: the page and the pictures need every one of them
// before the first is read.
std::vector<std::string> kvxinfo_inputs(const std::vector<command_input>& found) {
  std::vector<std::string> names;
  for (const command_input& input : found) {
    if (!is_folder_without_files(input)) {
      names.push_back(input.name);
    }
  }
  return names;
}

// A folder's file that kvxinfo reports: one whose own name ends in .kvx, in any case.
bool is_kvx_name(std::string_view file) {
  const std::string_view own = own_name_of(file);
  return own.size() > kvx_extension.size() &&
         same_letters(own.substr(own.size() - kvx_extension.size()), kvx_extension);
}

// A folder of the command line that gives no file to report, named in the view's own form: in
// the text and --brief views a line, in JSON an object.
// The lines that name such a folder in the text views and on the page.
std::string folder_text(const command_input& folder) {
  using namespace kvxinfo_messages;
  if (folder.what == command_input::kind::unreadable_folder) {
    return unreadable_folder_text(folder.name, folder.cause);
  }
  std::string text = fill(no_kvx_files, {name_at("folder", folder.name)});
  if (folder.below > 0) {
    text += fill(kvx_below, {name_at("folder", folder.name), number_at("count", folder.below)});
  }
  return text;
}

int report_folder(const kvxinfo_command& command, std::FILE* console, const command_input& folder) {
  if (!command.json) {
    print(console, folder_text(folder));
  } else if (folder.what == command_input::kind::unreadable_folder) {
    print_json_unreadable_folder(console, folder.name, folder.cause);
  } else {
    print_json_empty_folder(console, folder.name, folder.below);
  }
  return kvxinfo_some_unreadable;
}

}  // namespace

int report_files(const kvxinfo_command& command, std::FILE* console) {
  int status = kvxinfo_all_valid;
  brief_table brief;
  // A folder of pictures that is not there is said once, not once for each file; the reports
  // are given all the same.
  const bool plot_folder_missing =
      command.plot && names_a_folder(*command.plot) && !is_directory(*command.plot);
  if (plot_folder_missing) {
    print(stderr, fill(messages::folder_not_found, {name_at("folder", *command.plot)}));
    status = kvxinfo_picture_not_written;
  }
  const std::vector<command_input> found_inputs =
      inputs_of_command(command.files, command.recursive, {}, is_kvx_name).inputs;
  const std::vector<std::string> inputs = kvxinfo_inputs(found_inputs);
  std::optional<run_pictures> pictures;
  if (command.plot && !plot_folder_missing) {
    pictures.emplace(*command.plot, inputs);
  }
  std::optional<audition_page> page;
  if (command.html && pictures && pictures->would_draw(*command.html, inputs)) {
    // The page would take the name of a picture of the same run: the pictures are drawn.
    print(console, fill(messages::output_not_opened, {name_at("file", *command.html)}));
    status = std::max(status, kvxinfo_picture_not_written);
  } else if (command.html) {
    page.emplace(*command.html, inputs);
  }
  for (const command_input& found : found_inputs) {
    const std::string& name = found.name;
    if (is_folder_without_files(found)) {
      status = std::max(status, report_folder(command, console, found));
      if (page) {
        page->add_other(name, page_text([&] { return folder_text(found); }));
      }
      continue;
    }
    try {
      const auto input = open_input_file(name);
      const kvx_head head = read_kvx_head(*input);
      if (const auto container = sound_container_of(head.view())) {
        report_other_format(command, console, brief, page, name, *input, *container, head.bytes[0]);
        status = std::max(status, kvxinfo_some_invalid);
        continue;
      }
      if (const auto format = listed_bank_kind_of(name, head.view())) {
        report_bank(command, console, brief, page, name, *input, *format, head.bytes[0]);
        status = std::max(status, kvxinfo_some_invalid);
        continue;
      }
      const kvx_summary summary = inspect_kvx(head.view(), input->length());
      const body_look look =
          look_at_body(*input, summary, pictures.has_value() || page.has_value());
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
      if (page) {
        page->add_kvx(name, *input, summary, look);
      }
      if (look.picture && pictures) {
        status = std::max(status, pictures->draw(name, *input, summary, look, console));
      }
    } catch (const failure& error) {
      if (command.brief) {
        brief.add_other(name, unreadable_text(error.cause));
      } else if (command.json) {
        print_json_unreadable(console, name, error.cause);
      } else {
        print_text_unreadable(console, name, error.cause);
      }
      status = std::max(status, kvxinfo_some_unreadable);
      if (page) {
        page->add_other(name, page_text([&] { return unreadable_line(name, error.cause); }));
      }
    }
  }
  if (page && !page->finish(console)) {
    status = std::max(status, kvxinfo_page_not_written);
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
                            .usage_status = kvxinfo_usage};

companion_reading<kvxinfo_command> read_command(std::span<const std::string_view> arguments) {
  return reading_of(parse_kvxinfo_command(arguments), kvxinfo.name);
}

}  // namespace

// Where a picture or the page goes to standard output itself (/dev/stdout, or the file it is
// redirected to), the reports go to standard error instead, never into that output.
std::FILE* reports_for(const kvxinfo_command& command, std::FILE* console) {
  const std::optional<file_identity> out = identify(console);
  const auto is_console = [&](const std::optional<std::string>& name) {
    return out && name && !names_a_folder(*name) && identify_named(*name) == out;
  };
  return is_console(command.plot) || is_console(command.html) ? stderr : console;
}

int run_kvxinfo(std::span<const std::string_view> arguments, std::FILE* console) {
  return run_companion(kvxinfo, arguments, console, stderr, read_command,
                       [console](const kvxinfo_command& command) {
                         return report_files(command, reports_for(command, console));
                       });
}

}  // namespace rondo
