#include "rondo/command_line.hpp"

#include <limits>

#include "kvx/header_layout.hpp"
#include "platform/path_text.hpp"
#include "program/version_text.hpp"
#include "rondo/rondo_error.hpp"
#include "rondo/rondo_messages.hpp"
#include "text/messages.hpp"
#include "text/name_text.hpp"

namespace rondo {

namespace {

// Digits run through "9", then the letters of either case from 10 upwards.
int digit_value(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'z') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'Z') {
    return c - 'A' + 10;
  }
  // Above any base, so a character that is no digit ends the number just as a digit too large for
  // the base does.
  return std::numeric_limits<int>::max();
}

}  // namespace

void print_banner(std::FILE* console) {
  print(console, rondo_messages::banner_title);
  print(console, program_version());
  print(console, "\n");
  print(console, messages::banner_notice);
  print(console, "\n");
}

information information_asked(std::span<const std::string_view> arguments) {
  if (arguments.size() == 1 && arguments[0] == "--help") {
    return information::help;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    return information::version;
  }
  return information::none;
}

void print_help(std::FILE* console) {
  print(console, rondo_messages::usage);
  print(console, rondo_messages::loop_forms);
}

std::uint32_t parse_loop_address(std::string_view text) {
  std::size_t at = text.find_first_not_of(" \t");
  if (at == std::string_view::npos) {
    return 0;
  }
  if (text[at] == '-') {
    return 0;
  }
  if (text[at] == '+') {
    ++at;
  }
  std::uint32_t base = 10;
  if (at < text.size() && text[at] == '0') {
    // The zero stays in the text and is read as the first octal digit: "010" gives 8, and "08"
    // stops at the 8 and gives 0.
    base = 8;
    if (at + 1 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
      base = 16;
      at += 2;
    }
  }
  constexpr std::uint32_t largest = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t value = 0;
  for (; at < text.size(); ++at) {
    const int digit = digit_value(text[at]);
    if (digit >= static_cast<int>(base)) {
      break;
    }
    const auto d = static_cast<std::uint32_t>(digit);
    // Tested before multiplying, as the product would wrap. In base 10 a value of 429496729 still
    // takes a 5, giving 4294967295; for a 6 the bound drops to 429496728 and the result is the
    // largest value.
    if (value > (largest - d) / base) {
      return largest;
    }
    value = value * base + d;
  }
  return value;
}

std::string make_output_name(std::string_view input_name, std::string_view extension) {
  std::string name = replace_extension(input_name, extension);
  // The length that counts is that of the name as displayed, which can differ from that of the
  // stored string.
  if (displayed_name(name).size() > max_output_name) {
    report_error(error_code::name_too_long);
  }
  return name;
}

// The name is judged before the argument count, so that an overlong name with too many
// arguments is reported as error 10.
command_line parse_command_line(std::span<const std::string_view> arguments) {
  if (arguments.empty()) {
    report_error(error_code::usage);
  }
  command_line result{std::string(arguments[0]), make_output_name(arguments[0], kvx_extension),
                      std::nullopt};
  if (arguments.size() == 2) {
    result.loop_address = parse_loop_address(arguments[1]);
  } else if (arguments.size() != 1) {
    report_error(error_code::usage);
  }
  return result;
}

}  // namespace rondo
