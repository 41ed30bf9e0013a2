#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kvxprep/prep_options.hpp"

namespace rondo {

// One input of a run and the name its output takes.
struct prep_job {
  std::string input;
  std::string output;
  // The earlier input of the same run whose output has this name already.
  std::optional<std::string> clashes_with = std::nullopt;
  // Another input of the same run that the output, as a name of the same file, would replace.
  std::optional<std::string> replaces_input = std::nullopt;

  friend bool operator==(const prep_job&, const prep_job&) = default;
};

// The files of a folder of the command line, each by its name relative to the folder: those
// directly in it, or with --recursive those in the folders below it too, where neither symbolic
// links to folders nor the folder of --output-dir are entered.
std::vector<std::string> files_in_folder(const std::string& folder, const prep_options& options);

// The inputs of the command line, a folder standing for the sound files among its files (by the
// extension of their names, and never the WAVE files --wave writes, unless they are named), each
// with its output name: beside the input (or in --output-dir, where with --recursive the folders
// below the input folder are kept) with the extension of the file's own name replaced, or
// --output itself. Every input is looked at before any job starts, so that
// no job's output is another job's input, whichever runs first.
std::vector<prep_job> plan_jobs(const prep_options& options);

}  // namespace rondo
