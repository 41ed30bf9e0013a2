#include "kvx/kvx_problem_text.hpp"

#include "kvx/kvx_messages.hpp"
#include "util/number_text.hpp"

namespace rondo {

namespace {

// "5AH": upper-case hexadecimal of at least two digits, then H.
std::string hex_byte(std::uint64_t value) {
  // The 2 is only a minimum width: 10 becomes 0AH, and 300 would become 12CH.
  std::string text = number_text(value, 16, 2);
  for (char& c : text) {
    if (c >= 'a' && c <= 'f') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return text + "H";
}

// "26(1AH)".
std::string decimal_and_hex(std::uint64_t value) {
  return number_text(value) + "(" + hex_byte(value) + ")";
}

}  // namespace

std::string describe_problem(const kvx_problem& problem) {
  using namespace kvx_messages;
  std::string text;
  const auto at_offset = [&] {
    text.append(offset_prefix.view()).append(decimal_and_hex(problem.offset)).append(": ");
  };
  const auto found_instead = [&] {
    text.append(should_be.view()).append(hex_byte(problem.found)).append(is_instead.view());
  };
  switch (problem.check) {
    case kvx_check::header_complete:
      text.append(file_only.view()).append(number_text(problem.found));
      text.append(header_too_short.view(problem.found));
      break;
    case kvx_check::magic:
    case kvx_check::fixed_byte:
      at_offset();
      text.append(hex_byte(problem.expected));
      found_instead();
      break;
    case kvx_check::width:
      at_offset();
      text.append(width_expected.view());
      found_instead();
      break;
    case kvx_check::rate_code:
      at_offset();
      text.append(rate_code_expected.view());
      found_instead();
      break;
    case kvx_check::loop_mode:
      at_offset();
      text.append(loop_mode_expected.view());
      found_instead();
      break;
    case kvx_check::body_length:
      text.append(body_length.view()).append(number_text(problem.found));
      text.append(body_disagrees.view(problem.found)).append(number_text(problem.expected));
      if (problem.alternative) {
        text.append(or_else.view()).append(number_text(*problem.alternative));
      }
      text.append(body_should_be.view(problem.alternative.value_or(problem.expected)));
      break;
    case kvx_check::body_too_long:
      text.append(body_length.view()).append(number_text(problem.found));
      text.append(kvx_messages::body_too_long.view());
      break;
  }
  return text;
}

const char* check_name(kvx_check check) {
  switch (check) {
    case kvx_check::header_complete:
      // This name differs from its enumerator, so renaming one must not be carried over to the
      // other blindly.
      return "header_length";
    case kvx_check::magic:
      return "magic";
    case kvx_check::width:
      return "width";
    case kvx_check::fixed_byte:
      return "fixed_byte";
    case kvx_check::rate_code:
      return "rate_code";
    case kvx_check::loop_mode:
      return "loop_mode";
    case kvx_check::body_length:
      return "body_length";
    case kvx_check::body_too_long:
      break;
  }
  return "body_too_long";
}

}  // namespace rondo
