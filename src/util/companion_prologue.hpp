#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "util/encoding.hpp"
#include "util/encoding_rule.hpp"
#include "util/language_rule.hpp"
#include "util/messages.hpp"
#include "util/name_text.hpp"
#include "util/version_text.hpp"

namespace rondo {

// What a companion's command line asks for.
enum class companion_request : std::uint8_t { work, help, version };

// A companion's command line as its own parser read it.
template <typename Command>
struct companion_reading {
  // For a wrong command line, the words printed in front of the usage (often none).
  std::optional<std::string> wrong = std::nullopt;
  companion_request request = companion_request::work;
  Command command{};
};

// The reading of a parser that gives none for a wrong command line, and otherwise a command
// that tells whether --help or --version was given (--help first).
template <typename Command>
companion_reading<Command> reading_of(const std::optional<Command>& command) {
  if (!command) {
    return {.wrong = std::string()};
  }
  const companion_request request = command->help      ? companion_request::help
                                    : command->version ? companion_request::version
                                                       : companion_request::work;
  return {.request = request, .command = *command};
}

// What the prologue needs to know of a companion. The usage is a function, since it is made in
// the message encoding, which the prologue chooses first.
struct companion {
  std::string_view name;  // in front of the version
  std::string (*usage)();
  bool help_adds_common_options;  // for a usage that does not list --help and --version
  int usage_status;
  bool usage_errors_to_diagnostics;  // rather than on out
};

// The prologue that kvxinfo, kvx2wav and kvxprep share: the messages in the companions'
// language and encoding (a word on diagnostics about an unknown RONDO_ENCODING), the command
// line read, the usage for a wrong one, --help and --version on out; then the work itself, whose
// status is the program's. The language, the encoding and names with their control characters
// shown stay chosen while the work runs.
template <typename Parse, typename Work>
int run_companion(const companion& program, std::span<const std::string_view> arguments,
                  std::FILE* out, std::FILE* diagnostics, Parse parse, Work work) {
  // The language first: the word about an unknown RONDO_ENCODING is already in it.
  const message_language_scope spoken(companion_language());
  const message_encoding_scope chosen(companion_encoding(diagnostics));
  const name_controls_scope shown(name_controls::shown);
  const auto reading = parse(arguments);
  if (reading.wrong) {
    print(program.usage_errors_to_diagnostics ? diagnostics : out,
          *reading.wrong + program.usage());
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
