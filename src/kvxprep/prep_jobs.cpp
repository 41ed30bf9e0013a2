#include "kvxprep/prep_jobs.hpp"

#include <map>

#include "kvx/header_layout.hpp"
#include "kvxprep/sound_input.hpp"
#include "util/directory.hpp"
#include "util/path_text.hpp"

namespace rondo {

namespace {

constexpr std::string_view wave_extension = ".prep.wav";

std::string output_for(const std::string& input, const prep_options& options) {
  if (options.output) {
    return *options.output;
  }
  const std::string_view extension = options.wave ? wave_extension : kvx_extension;
  if (options.output_dir) {
    return joined_path(*options.output_dir, replace_extension(own_name_of(input), extension));
  }
  return replace_extension(input, extension);
}

}  // namespace

std::vector<prep_job> plan_jobs(const prep_options& options) {
  std::vector<std::string> inputs;
  for (const std::string& input : options.inputs) {
    if (is_directory(input)) {
      for (const std::string& file : files_in_directory(input)) {
        if (is_sound_file(file)) {
          inputs.push_back(file);
        }
      }
    } else {
      inputs.push_back(input);
    }
  }
  std::vector<prep_job> jobs;
  std::map<std::string, std::string> first_input_of;
  for (const std::string& input : inputs) {
    prep_job job{input, output_for(input, options), std::nullopt};
    const auto [at, fresh] = first_input_of.try_emplace(job.output, input);
    if (!fresh) {
      job.clashes_with = at->second;
    }
    jobs.push_back(std::move(job));
  }
  return jobs;
}

}  // namespace rondo
