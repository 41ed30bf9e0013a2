#include "util/failure.hpp"

#include <string>
#include <utility>

#include "util/messages.hpp"

namespace rondo {

void report_error(error_code code) {
  throw failure{code, {}};
}

void report_file_error(file_error kind, std::string_view file_name) {
  throw failure{kind, std::string(file_name)};
}

void report_input_error(input_cause cause, std::string_view file_name) {
  throw failure{file_error::input_not_found, std::string(file_name), cause};
}

void report_refusal(int status, std::string text) {
  throw failure{refusal{status, std::move(text)}, {}};
}

namespace {

// The text of a numbered error, behind the shared prefix for a rejected format.
std::string_view numbered_text(error_code code) {
  using namespace messages;
  switch (code) {
    case error_code::not_wave:
      return not_wave;
    case error_code::no_fmt_chunk:
      return no_fmt_chunk;
    case error_code::usage:
      return usage;
    case error_code::not_linear_pcm:
      return not_linear_pcm;
    case error_code::not_mono:
      return not_mono;
    case error_code::unsupported_width:
      return unsupported_width;
    case error_code::unsupported_rate:
      return unsupported_rate;
    case error_code::no_data_chunk:
      return no_data_chunk;
    case error_code::data_too_large:
      return data_too_large;
    case error_code::name_too_long:
      return name_too_long;
    case error_code::premature_end:
      break;
  }
  return premature_end;
}

bool is_format_rejection(error_code code) {
  return code == error_code::not_linear_pcm || code == error_code::not_mono ||
         code == error_code::unsupported_width;
}

std::string_view file_suffix(file_error kind) {
  using namespace messages;
  switch (kind) {
    case file_error::input_not_found:
      return input_not_found;
    case file_error::output_not_opened:
      return output_not_opened;
    case file_error::output_exists:
      return output_exists;
    case file_error::output_not_written:
      // Leaves the switch for the shared return below, so that a value outside the enumeration
      // also gets a text.
      break;
  }
  return output_not_written;
}

}  // namespace

std::string error_message(const failure& error) {
  if (const auto* code = std::get_if<error_code>(&error.what)) {
    std::string text;
    if (is_format_rejection(*code)) {
      text += messages::unsupported_format.view();
    }
    return text.append(numbered_text(*code));
  }
  if (const auto* refused = std::get_if<refusal>(&error.what)) {
    return refused->text;
  }
  return file_text(error.file_name, file_suffix(std::get<file_error>(error.what)));
}

int exit_status(const failure& error) {
  if (const auto* code = std::get_if<error_code>(&error.what)) {
    return *code == error_code::premature_end ? premature_end_status : static_cast<int>(*code);
  }
  if (const auto* refused = std::get_if<refusal>(&error.what)) {
    return refused->status;
  }
  return 1;
}

}  // namespace rondo
