#include "wording/kvx_problem_text.hpp"

#include <cstdint>

#include "base/number_text.hpp"

namespace rondo {

namespace {

// "5AH": upper-case hexadecimal of at least two digits, then H.
std::string hex_byte(std::uint64_t value) {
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
  const place_value offset = text_at("offset", decimal_and_hex(problem.offset));
  const place_value found = text_at("found", hex_byte(problem.found));
  const place_value length = number_at("length", problem.found);
  switch (problem.check) {
    case kvx_check::header_complete:
      return fill(header_too_short, {length, words_at("bytes", bytes, problem.found)});
    case kvx_check::magic:
    case kvx_check::fixed_byte:
      return fill(byte_expected, {offset, text_at("expected", hex_byte(problem.expected)), found});
    case kvx_check::width:
      return fill(width_expected, {offset, found});
    case kvx_check::rate_code:
      return fill(rate_code_expected, {offset, found});
    case kvx_check::loop_mode:
      return fill(loop_mode_expected, {offset, found});
    case kvx_check::body_length: {
      const place_value length_bytes = words_at("bytes", bytes, problem.found);
      const place_value expected = number_at("expected", problem.expected);
      const place_value expected_bytes =
          words_at("expected_bytes", bytes, problem.alternative.value_or(problem.expected));
      if (problem.alternative) {
        return fill(body_disagrees_either,
                    {length, length_bytes, expected, number_at("other", *problem.alternative),
                     expected_bytes});
      }
      return fill(body_disagrees, {length, length_bytes, expected, expected_bytes});
    }
    case kvx_check::body_too_long:
      break;
  }
  return fill(body_too_long, {length});
}

}  // namespace rondo
