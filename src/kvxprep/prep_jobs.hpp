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
  std::optional<std::string> clashes_with;

  friend bool operator==(const prep_job&, const prep_job&) = default;
};

// The inputs of the command line, a folder standing for the sound files directly in it, each
// with its output name: beside the input (or in --output-dir) with the extension of the file's
// own name replaced, or --output itself.
std::vector<prep_job> plan_jobs(const prep_options& options);

}  // namespace rondo
