#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rondo {

// Why an input could not be read. RONDO names every cause alike, as a file not found.
enum class input_cause : std::uint8_t {
  missing,      // no such file, or a part of its path is no folder
  not_regular,  // a folder, a device, a FIFO
  permission,
  out_of_descriptors,  // the process or the system has no descriptor left to open it with
  read_failed,         // any other error while opening or reading it
};

// Thrown by every step that meets a failure and caught once, in each program's entry point:
// the exit status the run ends with and the bytes it prints for it, made in the message
// encoding when the failure is met.
struct failure {
  int status;
  std::string text;
  input_cause cause = input_cause::missing;  // for an input that could not be read
  // Met inside a library that a layer below the program calls, with no text: only the program
  // knows which file it was working on, and the library's own words are not ours.
  bool in_library = false;

  friend bool operator==(const failure&, const failure&) = default;
};

// A failure about a named file ends the run with this status.
inline constexpr int file_error_status = 1;
// A premature end of the input must not look like success to a script.
inline constexpr int premature_end_status = 11;

[[noreturn]] void report_failure(int status, std::string text);
// A library could not go on with the work it was given.
[[noreturn]] void report_library_failure();

// The bytes printed for a failure, and the process exit status it ends with.
inline const std::string& error_message(const failure& error) {
  return error.text;
}
inline int exit_status(const failure& error) {
  return error.status;
}

}  // namespace rondo
