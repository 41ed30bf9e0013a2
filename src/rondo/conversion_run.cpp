#include "rondo/conversion_run.hpp"

#include <optional>

#include "base/failure.hpp"
#include "kvx/header.hpp"
#include "kvx/sample_transfer.hpp"
#include "platform/input_stream.hpp"
#include "platform/output_file.hpp"
#include "platform/terminal.hpp"
#include "program/message_choice.hpp"
#include "rondo/input_analysis.hpp"
#include "rondo/terminal_hints.hpp"
#include "text/messages.hpp"

namespace rondo {

void run_conversion(const command_line& files, std::FILE* console) {
  const auto input = open_input_file(files.wave_file);
  const input_analysis analysis = analyse_input(*input, files.loop_address, console);
  // Leaves the input at its first sample, where transfer_samples reads on, so nothing in between
  // may move the stream.
  const std::uint32_t data_size = find_samples(*input, analysis.chunks);
  const accepted_format& format = analysis.format;
  output_file output(files.output_name, input->identity());
  // Added in 64 bits, since a data size near the 32-bit limit plus the header would wrap.
  output.reserve(kvx_header_size + std::uint64_t{data_size});
  const kvx_fields fields = fields_for(format.bits, format.rate_code, data_size, analysis.loop);
  write_header(output, fields);
  transfer_samples(*input, output, data_size, format.bits);
  output.close();
  input->close();
  print(console, messages::complete);
  if (analysis.loop) {
    hint_loop_past_end(stderr, *analysis.loop, fields.sample_count);
  }
}

namespace {

// RONDO's bytes to files and pipes are what they have always been, in Shift_JIS and Japanese
// unless a variable asks otherwise, since scripts read them. A person reads a terminal: there a
// run that asks for neither speaks as the companions do, in the user's locale.
bool follows_the_locale(std::FILE* console) {
  return !encoding_asked() && !language_asked() && is_terminal(console);
}

}  // namespace

// The banner names the version, so --version prints nothing behind it.
int run_rondo(std::span<const std::string_view> arguments, std::FILE* console) {
  const bool locale = follows_the_locale(console);
  const message_encoding_scope encoding(locale ? companion_encoding(nullptr) : rondo_encoding());
  const message_language_scope language(locale ? companion_language() : rondo_language());
  print_banner(console);
  const information asked = information_asked(arguments);
  if (asked == information::help) {
    print_help(console);
  }
  if (asked != information::none) {
    return 0;
  }
  std::optional<command_line> files;
  try {
    files = parse_command_line(arguments);
    run_conversion(*files, console);
  } catch (const failure& error) {
    print(console, error_message(error));
    if (files) {
      hint_after_refusal(stderr, files->wave_file, exit_status(error));
    }
    return exit_status(error);
  }
  return 0;
}

}  // namespace rondo
