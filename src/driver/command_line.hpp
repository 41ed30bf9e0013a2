#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "driver/conversion_state.hpp"
#include "wave/input_stream.hpp"

namespace rondo {

inline constexpr std::string_view kvx_extension = ".kvx";
// The longest output name the program accepts, in bytes.
inline constexpr std::size_t max_output_name = 64;

struct command_line {
  std::string wave_file;
  std::string output_name;
};

void print_banner(std::FILE* console);

// Decimal, hexadecimal after "0x", octal after a leading zero. Never fails: text that is no
// number gives 0, a number too large for 32 bits gives the largest 32-bit value.
std::uint32_t parse_loop_address(std::string_view text);

// Replaces the extension of the file's own name (the part behind the last "/") by extension,
// or appends it. Error 10 when the result is longer than max_output_name.
std::string make_output_name(std::string_view input_name, std::string_view extension);

// The arguments behind the program's name. Sets the loop fields of the state.
command_line parse_command_line(std::span<const std::string_view> arguments,
                                conversion_state& state);

// Opens the input for reading; it must be a regular file, since it is read more than once.
std::unique_ptr<input_stream> open_input_file(const std::string& name);

}  // namespace rondo
