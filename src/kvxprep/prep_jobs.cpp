#include "kvxprep/prep_jobs.hpp"

#include <map>
#include <utility>
#include <variant>

#include "kvx/header_layout.hpp"
#include "kvxprep/bank_jobs.hpp"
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

// The output of a bank's sample: in the folder that takes the bank's name without its extension
// where the bank's own output would go.
std::string output_for(const command_input& bank, const std::string& stem,
                       const prep_options& options) {
  if (options.output) {
    return *options.output;
  }
  const std::string folder =
      options.output_dir ? joined_path(*options.output_dir, replace_extension(bank.placed, ""))
                         : replace_extension(bank.name, "");
  return joined_path(folder, stem + std::string(options.wave ? wave_extension : kvx_extension));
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

// The jobs of a run in the making: each output's first input, by the key of its name, and
// every input file by identity.
class job_list {
 public:
  job_list(std::vector<prep_job>& jobs, run_inputs& inputs) : jobs_(jobs), inputs_(inputs) {}

  void add(prep_job job, const std::optional<file_identity>& input) {
    const auto [at, fresh] = first_input_of_.try_emplace(output_name_key(job.output), job.input);
    if (!fresh) {
      job.clashes_with = at->second;
    }
    // An output that is the job's own input is refused by the output layer itself.
    job.replaces_input = inputs_.input_at(job.output, input);
    jobs_.push_back(std::move(job));
  }

 private:
  std::vector<prep_job>& jobs_;
  run_inputs& inputs_;
  std::map<std::string, std::string> first_input_of_;
};

}  // namespace

planned_jobs plan_run(const prep_options& options) {
  using kind = command_input::kind;
  planned_jobs planned;
  command_inputs found = inputs_of(options);
  planned.skipped = found.not_taken;
  // Every input file there is, by identity; a missing one fails later, in its own job. A bank's
  // listing is read here, so that the sound files an SFZ bank names are inputs too.
  run_inputs input_files;
  std::vector<std::optional<file_identity>> identities;
  std::vector<std::optional<bank_contents>> banks;
  for (const command_input& input : found.inputs) {
    identities.push_back(input.what == kind::file ? input_files.add(input.name) : std::nullopt);
    const std::optional<bank_format> format =
        input.what == kind::file ? bank_format_of(own_name_of(input.name)) : std::nullopt;
    if (format && !planned.refusal && !std::holds_alternative<loop_from_input>(options.loop)) {
      planned.refusal = usage_error{usage_error::kind::not_for_banks, "--loop", input.name};
    }
    banks.push_back(format && !planned.refusal
                        ? std::optional(read_bank(input.name, *format, options))
                        : std::nullopt);
    for (const std::string& file :
         banks.back() ? banks.back()->sample_files : std::vector<std::string>{}) {
      input_files.add(file);
    }
  }
  if (planned.refusal) {
    return planned;
  }
  job_list jobs(planned.jobs, input_files);
  for (std::size_t i = 0; i < found.inputs.size(); ++i) {
    command_input& input = found.inputs[i];
    if (input.what == kind::empty_folder) {
      planned.empty_folders.push_back(std::move(input));
      continue;
    }
    if (input.what != kind::file) {
      planned.jobs.push_back(
          {.input = input.name, .output = {}, .what = input.what, .cause = input.cause});
      continue;
    }
    if (!banks[i]) {
      jobs.add({input.name, output_for(input, options)}, identities[i]);
      continue;
    }
    bank_contents& bank = *banks[i];
    if (!bank.errors.empty() || !bank.warnings.empty()) {
      planned.jobs.push_back(
          {.input = input.name,
           .output = {},
           .bank = bank_report{std::move(bank.errors), std::move(bank.warnings)}});
    }
    for (bank_sample& sample : bank.samples) {
      jobs.add({.input = bank_sample_name(input.name, sample.stem),
                .output = output_for(input, sample.stem, options),
                .sample = std::move(sample.sample)},
               identities[i]);
    }
  }
  return planned;
}

std::vector<prep_job> plan_jobs(const prep_options& options) {
  return plan_run(options).jobs;
}

}  // namespace rondo
