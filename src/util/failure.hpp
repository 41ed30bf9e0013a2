#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace rondo {

// Numbered errors; the number is also the exit status, except for premature_end.
enum class error_code : std::uint8_t {
  premature_end = 0,
  not_wave = 1,
  no_fmt_chunk = 2,
  usage = 3,
  not_linear_pcm = 4,
  not_mono = 5,
  unsupported_width = 6,
  unsupported_rate = 7,
  no_data_chunk = 8,
  data_too_large = 9,  // kept in the catalogue, never raised
  name_too_long = 10,
};

// Failures about a named file; all end the run with status 1.
enum class file_error : std::uint8_t {
  input_not_found,
  output_not_opened,
  output_not_written,
  output_exists,  // only for an output that must not replace a file
};

// Why an input could not be read. RONDO names every cause alike, as a file not found.
enum class input_cause : std::uint8_t {
  missing,      // no such file, or a part of its path is no folder
  not_regular,  // a folder, a device, a FIFO
  permission,
  out_of_descriptors,  // the process or the system has no descriptor left to open it with
  read_failed,         // any other error while opening or reading it
};

// A program's own reason to stop, with the message that program made for it.
struct refusal {
  int status;
  std::string text;

  friend bool operator==(const refusal&, const refusal&) = default;
};

using failure_kind = std::variant<error_code, file_error, refusal>;

// Thrown by every step that meets a failure and caught once, in each program's entry point.
struct failure {
  failure_kind what;
  std::string file_name;                     // the file a file_error is about; empty otherwise
  input_cause cause = input_cause::missing;  // for file_error::input_not_found
};

[[noreturn]] void report_error(error_code code);
[[noreturn]] void report_file_error(file_error kind, std::string_view file_name);
[[noreturn]] void report_input_error(input_cause cause, std::string_view file_name);
[[noreturn]] void report_refusal(int status, std::string text);

// The bytes printed for a failure (Shift_JIS), and the process exit status it ends with.
std::string error_message(const failure& error);
int exit_status(const failure& error);

// A premature end of the input must not look like success to a script.
inline constexpr int premature_end_status = 11;

}  // namespace rondo
