#pragma once

// A suggested command pasted into the real shells of the system, as a user copies it from the
// terminal: what a program named kvxprep is handed there, and whatever else the command
// printed. The program is PRINT_ARGUMENTS_PROGRAM under the name kvxprep, which prints each
// argument it was handed, each ended by a null byte.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.hpp"

namespace rondo::test {

// What a program prints when it is handed the arguments.
inline std::string printed_arguments(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments) {
    text.append(argument).append(1, '\0');
  }
  return text;
}

struct pasted {
  std::string shell;
  program_result result;
};

#ifdef _WIN32

// cmd.exe runs what follows /c as a user's typed line; it finds kvxprep.exe in the folder.
inline std::vector<pasted> paste_into_shells(const std::string& command,
                                             const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::copy_file(PRINT_ARGUMENTS_PROGRAM, folder / "kvxprep.exe",
                             std::filesystem::copy_options::overwrite_existing, error);
  const char* const comspec = std::getenv("ComSpec");
  const std::string shell = comspec != nullptr ? comspec : "C:\\windows\\system32\\cmd.exe";
  return {{shell, run_program(shell, {"/c", command}, {.directory = folder, .as_typed = true})}};
}

#else

// Whether the shell reads $'…', which POSIX has only lately added (dash 0.5.12 reads it as "$"
// and a quoted string).
inline bool reads_dollar_quotes(const std::string& shell) {
  return run_program(shell, {"-c", "printf %s $'\\101'"}).out == "A";
}

// sh, and the interactive shells that are installed; a shell that does not read $'…' is left
// out for a command that holds it. kvxprep is found first on PATH, in a folder beside the
// given one.
inline std::vector<pasted> paste_into_shells(const std::string& command,
                                             const std::filesystem::path& folder) {
  const std::filesystem::path programs = folder.string() + "-programs";
  std::error_code error;
  std::filesystem::create_directories(programs, error);
  std::filesystem::create_symlink(PRINT_ARGUMENTS_PROGRAM, programs / "kvxprep", error);
  const char* const path = std::getenv("PATH");
  const std::string search = programs.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin");
  std::vector<pasted> results;
  for (const std::string shell : {"/bin/sh", "/bin/bash", "/usr/bin/zsh", "/bin/ksh"}) {
    if (!std::filesystem::exists(shell) ||
        (command.find("$'") != std::string::npos && !reads_dollar_quotes(shell))) {
      continue;
    }
    results.push_back(
        {shell, run_program(shell, {"-c", command},
                            {.directory = folder, .environment = {{"PATH", search}}})});
  }
  std::filesystem::remove_all(programs, error);
  return results;
}

#endif

}  // namespace rondo::test
