#include "rondo/rondo_error.hpp"

#include <string>

#include "rondo/rondo_messages.hpp"
#include "text/messages.hpp"
#include "text/sentence.hpp"

namespace rondo {

namespace {

// The text of a numbered error; for a rejected format, the reason.
std::string_view numbered_text(error_code code) {
  using namespace rondo_messages;
  // There is no default, so a compiler can warn when a new code has no case here. A premature end
  // takes its text from the shared messages below.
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
    case error_code::name_too_long:
      return name_too_long;
    case error_code::premature_end:
      break;
  }
  return messages::premature_end;
}

// unsupported_rate is left out because its text is a whole sentence, "Unsupported sample rate.",
// and would repeat the prefix.
bool is_format_rejection(error_code code) {
  return code == error_code::not_linear_pcm || code == error_code::not_mono ||
         code == error_code::unsupported_width;
}

}  // namespace

failure rondo_failure(error_code code) {
  if (is_format_rejection(code)) {
    return {static_cast<int>(code),
            fill(rondo_messages::unsupported_format, {text_at("reason", numbered_text(code))})};
  }
  return {static_cast<int>(code), std::string(numbered_text(code))};
}

void report_error(error_code code) {
  throw rondo_failure(code);
}

}  // namespace rondo
