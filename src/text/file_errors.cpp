#include "text/file_errors.hpp"

#include <string>
#include <utility>

#include "text/messages.hpp"

namespace rondo {

namespace {

sentence_form file_sentence(file_error kind) {
  using namespace messages;
  switch (kind) {
    case file_error::input_not_found:
      return input_not_found;
    case file_error::output_not_opened:
      return output_not_opened;
    case file_error::output_exists:
      return output_exists;
    case file_error::output_not_written:
      break;
  }
  return output_not_written;
}

}  // namespace

std::string file_error_text(file_error kind, std::string_view file_name) {
  return fill(file_sentence(kind), {name_at("file", file_name)});
}

void report_file_error(file_error kind, std::string_view file_name) {
  report_failure(file_error_status, file_error_text(kind, file_name));
}

void report_input_error(input_cause cause, std::string_view file_name) {
  throw failure{file_error_status, file_error_text(file_error::input_not_found, file_name), cause};
}

void report_premature_end() {
  report_failure(premature_end_status, std::string(messages::premature_end.view()));
}

}  // namespace rondo
