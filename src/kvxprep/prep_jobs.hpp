#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "bank/played_sample.hpp"
#include "kvxprep/prep_options.hpp"
#include "platform/folder_inputs.hpp"
#include "program/usage_error.hpp"

namespace rondo {

// A bank's own messages, which stand at its place in the run before its samples' jobs (or for
// them all, where it cannot be listed).
struct bank_report {
  std::string errors;    // the bank is not converted as its maker wrote it: the job fails
  std::string warnings;  // what was left out on purpose; --quiet silences them

  friend bool operator==(const bank_report&, const bank_report&) = default;
};

// One input of a run and the name its output takes.
struct prep_job {
  std::string input;
  std::string output;
  // The earlier input of the same run whose output has this name already.
  std::optional<std::string> clashes_with = std::nullopt;
  // Another input of the same run that the output, as a name of the same file, would replace.
  std::optional<std::string> replaces_input = std::nullopt;
  // What stands at this place in the run instead of a conversion: a folder that cannot be read
  // (a failure, with its cause) or an entry found by its name that is no file to read (skipped).
  command_input::kind what = command_input::kind::file;
  input_cause cause = input_cause::read_failed;
  // A sample of a bank, which `input` names as the bank and the output's own name do.
  std::optional<played_sample> sample = std::nullopt;
  // Instead of a conversion, what a bank's reader found.
  std::optional<bank_report> bank = std::nullopt;

  friend bool operator==(const prep_job&, const prep_job&) = default;
};

// The bank's sample a job converts, or none for a sound file of its own.
inline const played_sample* sample_of(const prep_job& job) {
  return job.sample ? &*job.sample : nullptr;
}

// The inputs of the command line, a folder standing for the sound files among its files (by the
// extension of their names, and never the WAVE files --wave writes, unless they are named), each
// with its output name: beside the input (or in --output-dir, where with --recursive the folders
// below the input folder are kept) with the extension of the file's own name replaced, or
// --output itself. A bank (.sf2, .sf3, .sfz) stands for its report and a job for each sample it
// plays, whose outputs go in the folder of the bank's name without its extension, at the place
// the bank's own output would take. Every input is looked at before any job starts, so that
// no job's output is another job's input, whichever runs first.
std::vector<prep_job> plan_jobs(const prep_options& options);

// The jobs of plan_jobs, the files of the folders on the command line that are not taken as
// inputs, counted on the same walk through them, and the folders of the command line that hold
// no sound file to convert (with the number their subfolders hold, without --recursive).
struct planned_jobs {
  std::vector<prep_job> jobs;
  std::size_t skipped = 0;
  std::vector<command_input> empty_folders;
  // An option that cannot be used with a bank of the run, which refuses the whole run.
  std::optional<usage_error> refusal;
};
planned_jobs plan_run(const prep_options& options);

}  // namespace rondo
