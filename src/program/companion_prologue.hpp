#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "program/message_choice.hpp"
#include "program/usage_error.hpp"
#include "program/version_text.hpp"
#include "text/encoding.hpp"
#include "text/messages.hpp"
#include "text/name_text.hpp"

namespace rondo {

// What a companion's command line asks for.
enum class companion_request : std::uint8_t { work, help, version };

// A companion's command line as its own parser read it.
template <typename Command>
struct companion_reading {
  // For a wrong command line, the one line that says what is wrong.
  std::optional<std::string> wrong = std::nullopt;
  companion_request request = companion_request::work;
  Command command{};
};

// The reading of a parser whose command tells whether --help or --version was given (--help
// first).
template <typename Command>
companion_reading<Command> reading_of(const command_or_error<Command>& parsed,
                                      std::string_view program) {
  if (!parsed) {
    return {.wrong = usage_error_line(parsed.error(), program)};
  }
  const companion_request request = parsed->help      ? companion_request::help
                                    : parsed->version ? companion_request::version
                                                      : companion_request::work;
  return {.request = request, .command = *parsed};
}

// What the prologue needs to know of a companion. The usage is a function, since it is made in
// the message encoding, which the prologue chooses first.
struct companion {
  std::string_view name;  // in front of the version
  std::string (*usage)();
  bool help_adds_common_options;  // for a usage that does not list --help and --version
  int usage_status;
};

// The prologue that kvxinfo, kvx2wav and kvxprep share: the messages in the companions'
// language and encoding (a word on diagnostics about an unknown RONDO_ENCODING), the command
// line read, one line on diagnostics for a wrong one, --help and --version on out; then the work
// itself, whose status is the program's. The language, the encoding and names with their control
// characters shown stay chosen while the work runs.
template <typename Parse, typename Work>
int run_companion(const companion& program, std::span<const std::string_view> arguments,
                  std::FILE* out, std::FILE* diagnostics, Parse parse, Work work) {
  // The language first: the word about an unknown RONDO_ENCODING is already in it.
  const message_language_scope spoken(companion_language());
  const message_encoding_scope chosen(companion_encoding(diagnostics));
  const name_controls_scope shown(name_controls::shown);
  const auto reading = parse(arguments);
  if (reading.wrong) {
    print(diagnostics, *reading.wrong);
    return program.usage_status;
  }
  switch (reading.request) {
    case companion_request::help:
      print(out, program.help_adds_common_options
                     ? program.usage().append(messages::common_options.view())
                     : program.usage());
      return 0;
    case companion_request::version:
      print(out, version_text(program.name));
      return 0;
    case companion_request::work:
      break;
  }
  return work(reading.command);
}

}  // namespace rondo
