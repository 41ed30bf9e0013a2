/*
 * Throws a failure as a conversion_error where it is found, and later gives its message and exit
 * status to whoever catches it. The value in `what` holds either a numbered error or a file error,
 * and both lookups ask for the numbered kind first. Neither reporting function returns to its
 * caller.
 */
#include "driver/error_reporter.hpp"

#include <string>

#include "driver/messages.hpp"

namespace rondo {

void report_error(error_code code) {
  throw conversion_error{code, {}};
}

void report_file_error(file_error kind, std::string_view file_name) {
  throw conversion_error{kind, std::string(file_name)};
}

namespace {

std::string numbered_message(error_code code) {
  using namespace messages;
  const auto format_message = [](std::string_view reason) {
    return std::string(unsupported_format.view()).append(reason);
  };
  switch (code) {
    case error_code::not_wave:
      return std::string(not_wave.view());
    case error_code::no_fmt_chunk:
      return std::string(no_fmt_chunk.view());
    case error_code::usage:
      return std::string(usage.view());
    case error_code::not_linear_pcm:
      return format_message(not_linear_pcm);
    case error_code::not_mono:
      return format_message(not_mono);
    case error_code::unsupported_width:
      return format_message(unsupported_width);
    case error_code::unsupported_rate:
      return std::string(unsupported_rate.view());
    case error_code::no_data_chunk:
      return std::string(no_data_chunk.view());
    case error_code::data_too_large:
      return std::string(data_too_large.view());
    case error_code::name_too_long:
      return std::string(name_too_long.view());
    // Leaves the switch for the return behind it, so a code without a case of its own would get
    // this message too.
    case error_code::premature_end:
      break;
  }
  return std::string(premature_end.view());
}

std::string file_message(file_error kind, const std::string& file_name) {
  using namespace messages;
  std::string text(file_prefix.view());
  // The name is inserted as it stands, never interpreted.
  text += file_name;
  switch (kind) {
    case file_error::input_not_found:
      text += input_not_found.view();
      break;
    case file_error::output_not_opened:
      text += output_not_opened.view();
      break;
    case file_error::output_not_written:
      text += output_not_written.view();
      break;
  }
  return text;
}

}  // namespace

std::string error_message(const conversion_error& error) {
  if (const auto* code = std::get_if<error_code>(&error.what)) {
    return numbered_message(*code);
  }
  // Anything that is not a numbered error must be a file_error here, since std::get throws on
  // another alternative.
  return file_message(std::get<file_error>(error.what), error.file_name);
}

int exit_status(const conversion_error& error) {
  if (const auto* code = std::get_if<error_code>(&error.what)) {
    // The enumerator's own value becomes the exit status, so renumbering the codes changes what
    // the program returns. Only premature_end has a separate status.
    return *code == error_code::premature_end ? premature_end_status : static_cast<int>(*code);
  }
  // File errors share one status; only the message tells them apart.
  return 1;
}

}  // namespace rondo
