#include "kvxprep/prep_jobs.hpp"

#include <map>
#include <utility>

#include "kvx/header_layout.hpp"
#include "kvxprep/sound_names.hpp"
#include "platform/directory.hpp"
#include "platform/file_identity.hpp"
#include "platform/path_text.hpp"
#include "platform/placed_outputs.hpp"

namespace rondo {

namespace {

constexpr std::string_view wave_extension = ".prep.wav";

// The name an input's output takes: under --output-dir, its own name, or, found below a folder
// with --recursive, its name relative to that folder, with the extension replaced.
std::string output_for(const command_input& input, const prep_options& options) {
  if (options.output) {
    return *options.output;
  }
  const std::string_view extension = options.wave ? wave_extension : kvx_extension;
  if (options.output_dir) {
    return joined_path(*options.output_dir, replace_extension(input.placed, extension));
  }
  return replace_extension(input.name, extension);
}

// The files of a folder that are taken as inputs.
bool is_folder_input(std::string_view file) {
  const std::string_view own_name = own_name_of(file);
  return is_sound_file_name(own_name) && !own_name.ends_with(wave_extension);
}

// The inputs of the command line, a folder standing for its sound files: those directly in it,
// or with --recursive those in the folders below it too, where neither symbolic links to
// folders nor the folder of --output-dir are entered.
command_inputs inputs_of(const prep_options& options) {
  std::vector<file_identity> not_entered;
  if (options.output_dir) {
    if (const std::optional<file_identity> outputs = identify_named(*options.output_dir)) {
      not_entered.push_back(*outputs);
    }
  }
  return inputs_of_command(options.inputs, options.recursive, not_entered, is_folder_input);
}

}  // namespace

planned_jobs plan_run(const prep_options& options) {
  using kind = command_input::kind;
  planned_jobs planned;
  command_inputs found = inputs_of(options);
  planned.skipped = found.not_taken;
  // Every input file there is, by identity; a missing one fails later, in its own job.
  run_inputs input_files;
  std::vector<std::optional<file_identity>> identities;
  for (const command_input& input : found.inputs) {
    identities.push_back(input.what == kind::file ? input_files.add(input.name) : std::nullopt);
  }
  std::vector<prep_job>& jobs = planned.jobs;
  std::map<std::string, std::string> first_input_of;
  for (std::size_t i = 0; i < found.inputs.size(); ++i) {
    command_input& input = found.inputs[i];
    if (input.what == kind::empty_folder) {
      planned.empty_folders.push_back(std::move(input));
      continue;
    }
    if (input.what != kind::file) {
      jobs.push_back({.input = input.name, .output = {}, .what = input.what, .cause = input.cause});
      continue;
    }
    prep_job job{input.name, output_for(input, options)};
    const auto [at, fresh] = first_input_of.try_emplace(output_name_key(job.output), job.input);
    if (!fresh) {
      job.clashes_with = at->second;
    }
    // An output that is the job's own input is refused by the output layer itself.
    job.replaces_input = input_files.input_at(job.output, identities[i]);
    jobs.push_back(std::move(job));
  }
  return planned;
}

std::vector<prep_job> plan_jobs(const prep_options& options) {
  return plan_run(options).jobs;
}

}  // namespace rondo
