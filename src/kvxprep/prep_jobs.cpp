#include "kvxprep/prep_jobs.hpp"

#include <map>
#include <utility>

#include "kvx/header_layout.hpp"
#include "kvxprep/sound_names.hpp"
#include "util/directory.hpp"
#include "util/directory_tree.hpp"
#include "util/file_identity.hpp"
#include "util/path_text.hpp"
#include "util/placed_outputs.hpp"

namespace rondo {

namespace {

constexpr std::string_view wave_extension = ".prep.wav";

// An input and the name its output takes under --output-dir, before the extension is replaced:
// its own name, or, found below a folder with --recursive, its name relative to that folder.
struct found_input {
  std::string name;
  std::string placed;
};

std::string output_for(const found_input& input, const prep_options& options) {
  if (options.output) {
    return *options.output;
  }
  const std::string_view extension = options.wave ? wave_extension : kvx_extension;
  if (options.output_dir) {
    return joined_path(*options.output_dir, replace_extension(input.placed, extension));
  }
  return replace_extension(input.name, extension);
}

// The files of a folder of the command line, each by its name relative to the folder: those
// directly in it, or with --recursive those in the folders below it too, where neither symbolic
// links to folders nor the folder of --output-dir are entered.
std::vector<std::string> files_in_folder(const std::string& folder, const prep_options& options) {
  if (!options.recursive) {
    std::vector<std::string> files = files_in_directory(folder);
    for (std::string& file : files) {
      file = std::string(own_name_of(file));
    }
    return files;
  }
  std::vector<file_identity> not_entered;
  if (options.output_dir) {
    if (const std::optional<file_identity> outputs = identify_named(*options.output_dir)) {
      not_entered.push_back(*outputs);
    }
  }
  return files_below_directory(folder, not_entered);
}

// The files of a folder that are taken as inputs.
bool is_folder_input(const std::string& file) {
  const std::string_view own_name = own_name_of(file);
  return is_sound_file_name(own_name) && !own_name.ends_with(wave_extension);
}

// The inputs of the command line, and how many files of its folders are not taken as inputs.
std::vector<found_input> inputs_of(const prep_options& options, std::size_t& skipped) {
  std::vector<found_input> inputs;
  for (const std::string& input : options.inputs) {
    if (is_directory(input)) {
      for (std::string& file : files_in_folder(input, options)) {
        if (is_folder_input(file)) {
          inputs.push_back({joined_path(input, file), std::move(file)});
        } else {
          ++skipped;
        }
      }
    } else {
      inputs.push_back({input, std::string(own_name_of(input))});
    }
  }
  return inputs;
}

}  // namespace

planned_jobs plan_run(const prep_options& options) {
  planned_jobs planned;
  const std::vector<found_input> inputs = inputs_of(options, planned.skipped);
  // A missing input fails later, in its own job.
  run_inputs input_files;
  std::vector<std::optional<file_identity>> identities;
  for (const found_input& input : inputs) {
    identities.push_back(input_files.add(input.name));
  }
  std::vector<prep_job>& jobs = planned.jobs;
  std::map<std::string, std::string> first_input_of;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    prep_job job{inputs[i].name, output_for(inputs[i], options)};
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
