#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rondo {

// The longest output name the program accepts, in bytes of the messages' encoding.
inline constexpr std::size_t max_output_name = 64;

struct command_line {
  std::string wave_file;
  std::string output_name;
  // The loop address given on the command line, which switches the loop on.
  std::optional<std::uint32_t> loop_address;

  friend bool operator==(const command_line&, const command_line&) = default;
};

void print_banner(std::FILE* console);

// What a command line of exactly "--help" or exactly "--version" asks for. Any other command
// line names a file, even one that starts with "--".
enum class information { none, help, version };
information information_asked(std::span<const std::string_view> arguments);

// Behind the banner: the usage of error 3 and the forms of the loop address.
void print_help(std::FILE* console);

// Decimal, hexadecimal after "0x", octal after a leading zero. Never fails: text that is no
// number gives 0, a number too large for 32 bits gives the largest 32-bit value.
std::uint32_t parse_loop_address(std::string_view text);

// The input name with its extension replaced (error 10 when the result is longer than
// max_output_name).
std::string make_output_name(std::string_view input_name, std::string_view extension);

// The arguments behind the program's name.
command_line parse_command_line(std::span<const std::string_view> arguments);

}  // namespace rondo
