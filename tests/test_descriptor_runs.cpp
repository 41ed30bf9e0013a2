// Runs whose standard descriptors are closed, whose threads cannot all start, with many
// outputs at once, or whose output is standard output itself: every output exact, every
// message where it belongs and none inside an output, nothing hidden left behind.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/case_table.hpp"
#include "support/companion_files.hpp"
#include "support/file_bytes.hpp"
#include "support/folder_state.hpp"
#include "support/kvx_bytes.hpp"
#include "support/program_case.hpp"
#include "support/program_runs.hpp"
#include "support/run_files.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"
#include "support/wave_builder.hpp"

namespace rondo {
namespace {

namespace fs = std::filesystem;
using test::bytes;
using test::program_case;
using test::ProgramRun;

std::u8string as_text(const bytes& data) {
  return std::u8string(data.begin(), data.end());
}

// No entry anywhere below the folder has a hidden name: nothing written aside was left.
void nothing_hidden(const fs::path& dir) {
  for (const std::string& entry : test::folder_listing(dir)) {
    EXPECT_FALSE(fs::path(entry).filename().string().starts_with(".")) << entry;
  }
}

// The files of a folder of inputs, each name numbered.
std::vector<std::pair<std::string, bytes>> numbered(const std::string& folder, std::size_t count,
                                                    const std::string& extension,
                                                    const bytes& content) {
  std::vector<std::pair<std::string, bytes>> files;
  for (std::size_t i = 0; i < count; ++i) {
    files.emplace_back(folder + "/s" + std::to_string(1000 + i) + extension, content);
  }
  return files;
}

// A user id of its own can enter the test's folder and make files there.
void open_to_others(const fs::path& dir) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "a process limit of the run's own needs a user id of its own, which only "
                    "root can take";
  }
  fs::permissions(dir, fs::perms::all);
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_directory()) {
      fs::permissions(entry.path(), fs::perms::all);
    }
  }
}

#ifdef KVXPREP_PROGRAM
// Each input warns (two loops, the first is used), so that a run has messages for every job.
const bytes two_loops = test::riff({test::chunk("fmt ", test::fmt_payload({1, 1, 22050, 16})),
                                    test::chunk("smpl", test::smpl_payload(100, 2)),
                                    test::chunk("data", test::run_samples)});

// Every .kvx below the folder is what kvxprep makes of its input undisturbed: run again with
// the same options on the same inputs in a folder of its own, one job, standard error open.
void same_as_undisturbed(const fs::path& dir, const std::vector<std::string>& options) {
  const fs::path reference = test::make_temp_dir("rondo-reference");
  ASSERT_FALSE(reference.empty());
  std::vector<fs::path> outputs;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const fs::path relative = entry.path().lexically_relative(dir);
    if (entry.path().extension() == ".wav") {
      fs::create_directories((reference / relative).parent_path());
      fs::copy_file(entry.path(), reference / relative);
    } else if (entry.path().extension() == ".kvx") {
      outputs.push_back(relative);
    }
  }
  std::vector<std::string> args = options;
  args.insert(args.end(), {"-j", "1", "-q", "in"});
  const test::program_result undisturbed = test::run_program(KVXPREP_PROGRAM, args, {reference});
  EXPECT_EQ(undisturbed.exit_status, 0) << undisturbed.err;
  EXPECT_FALSE(outputs.empty());
  for (const fs::path& output : outputs) {
    EXPECT_EQ(test::read_bytes(dir / output), test::read_bytes(reference / output)) << output;
  }
  std::error_code ignored;
  fs::remove_all(reference, ignored);
}

std::function<void(const fs::path&)> kvxprep_outputs_exact(std::vector<std::string> options = {}) {
  return [options](const fs::path& dir) {
    same_as_undisturbed(dir, options);
    nothing_hidden(dir);
  };
}
#endif

// Made apart from the rows: GCC 12 warns of a string left uninitialized inside a nested
// designated initializer.
test::run_conditions closing(unsigned closed) {
  test::run_conditions how;
  how.closed = closed;
  return how;
}

// RONDO's output a.kvx is a link to the closed descriptor's name, which it opens as it opens
// any output: a descriptor made safe is the null device, written in place; one left closed
// would be the next file opened, the input, which the output may never be.
program_case rondo_into_closed(const std::string& name, const std::string& device,
                               unsigned closed) {
  return {.name = name,
          .program = RONDO_PROGRAM,
          .files = {{"a.wav", test::run_wave16}},
          .args = {"a.wav"},
          .out = test::run_complete,
          .status = 0,
          .after = {{"a.wav", test::run_wave16}},
          .setup = [device](const fs::path& dir) { fs::create_symlink(device, dir / "a.kvx"); },
          .folder = std::vector<std::string>{"a.kvx -> " + device, "a.wav"},
          .how = closing(closed)};
}

test::run_conditions at_most(rlim_t processes) {
  test::run_conditions how;
  how.process_limit = processes;
  return how;
}

std::vector<program_case> descriptor_cases() {
  const auto& kvx = test::companion_kvx;
  const auto& wave = test::companion_wave;
  std::vector<program_case> cases{
      program_case{.name = "RondoWithStandardInputAndErrorClosed",
                   .program = RONDO_PROGRAM,
                   .files = {{"a.wav", test::run_wave16}, {"a.kvx", test::run_old_output}},
                   .args = {"a.wav"},
                   .out = test::run_complete,
                   .status = 0,
                   .after = {{"a.kvx", test::run_converted}},
                   .folder = std::vector<std::string>{"a.kvx", "a.wav"},
                   .how = closing(test::closed_input | test::closed_error)},
      // Descriptors 0 to 2 are made safe before anything is opened: rows that fail otherwise,
      // since no message of a run falls while its output is open. The output is the closed
      // descriptor's name.
      rondo_into_closed("RondoIntoStandardInputClosed", "/dev/stdin", test::closed_input),
      rondo_into_closed("RondoIntoStandardErrorClosed", "/dev/stderr", test::closed_error),
      program_case{.name = "Kvx2wavIntoStandardOutputClosed",
                   .program = KVX2WAV_PROGRAM,
                   .files = {{"a.kvx", kvx}},
                   .args = {"a.kvx", "/dev/stdout"},
                   .status = 0,
                   .after = {{"a.kvx", kvx}},
                   .messages = {.err = test::run_complete},
                   .folder = std::vector<std::string>{"a.kvx"},
                   .how = closing(test::closed_output)},
      program_case{.name = "KvxinfoWithStandardInputAndOutputClosed",
                   .program = KVXINFO_PROGRAM,
                   .files = {{"a.kvx", kvx}},
                   .args = {"a.kvx"},
                   .status = 0,
                   .after = {{"a.kvx", kvx}},
                   .folder = std::vector<std::string>{"a.kvx"},
                   .how = closing(test::closed_input | test::closed_output)},
      program_case{.name = "Kvx2wavWithStandardErrorClosed",
                   .program = KVX2WAV_PROGRAM,
                   .files = {{"a.kvx", kvx}},
                   .args = {"a.kvx", "a.wav"},
                   .out = test::run_complete,
                   .status = 0,
                   .after = {{"a.wav", wave}},
                   .folder = std::vector<std::string>{"a.kvx", "a.wav"},
                   .how = closing(test::closed_error)},
      program_case{.name = "Kvx2wavWithStandardInputAndOutputClosed",
                   .program = KVX2WAV_PROGRAM,
                   .files = {{"a.kvx", kvx}},
                   .args = {"a.kvx", "a.wav"},
                   .status = 0,
                   .after = {{"a.wav", wave}},
                   .folder = std::vector<std::string>{"a.kvx", "a.wav"},
                   .how = closing(test::closed_input | test::closed_output)},
      // The wave is the standard output; its message goes beside it.
      program_case{.name = "Kvx2wavToStandardOutput",
                   .program = KVX2WAV_PROGRAM,
                   .files = {{"a.kvx", kvx}},
                   .args = {"a.kvx", "/dev/stdout"},
                   .out = as_text(wave),
                   .status = 0,
                   .messages = {.variable = "UTF-8", .utf8 = true, .err = test::run_complete},
                   .folder = std::vector<std::string>{"a.kvx"}},
      program_case{.name = "Kvx2wavSignalThreadCannotStart",
                   .program = KVX2WAV_PROGRAM,
                   .files = {{"a.kvx", kvx}},
                   .args = {"a.kvx", "a.wav"},
                   .status = 1,
                   .setup = open_to_others,
                   .messages = {.variable = std::nullopt,
                                .err = u8"割り込みを受けるスレッドを開始できません。\n"},
                   .folder = std::vector<std::string>{"a.kvx"},
                   .how = at_most(1)},
  };
#ifdef KVXPREP_PROGRAM
  const std::vector<program_case> kvxprep_cases{
      // Every job warns into a closed standard error: no message may land in another's output.
      program_case{.name = "KvxprepJobsWithStandardErrorClosed",
                   .program = KVXPREP_PROGRAM,
                   .files = numbered("in", 120, ".wav", two_loops),
                   .args = {"-j", "8", "in"},
                   .status = 0,
                   .how = closing(test::closed_error),
                   .verify = kvxprep_outputs_exact()},
      // More outputs in progress at once than any fixed table would hold, each replacing one.
      program_case{.name = "Kvxprep200JobsOver300ExistingOutputs",
                   .program = KVXPREP_PROGRAM,
                   .files =
                       [] {
                         // Resampled, so that every job is writing at the same moment.
                         auto files =
                             numbered("in", 300, ".wav",
                                      test::simple_wave({1, 1, 22050, 16}, test::ramp(65536)));
                         const auto old = numbered("in", 300, ".kvx", test::run_old_output);
                         files.insert(files.end(), old.begin(), old.end());
                         return files;
                       }(),
                   // A byte ramp resampled peaks above full scale: normalised, it clips nowhere,
                   // and a warning about clipped samples stays off standard error.
                   .args = {"-r", "44100", "--normalize", "-j", "200", "in"},
                   .status = 0,
                   .verify = kvxprep_outputs_exact({"-r", "44100", "--normalize"})},
      // Room for the process, its signal thread and one worker of the seven asked for: the two
      // do it all (and a leak checker's thread finds room at the end).
      program_case{.name = "KvxprepWorkersThatCannotStart",
                   .program = KVXPREP_PROGRAM,
                   .files = numbered("in", 30, ".wav", two_loops),
                   .args = {"-j", "8", "-q", "in"},
                   .status = 0,
                   .setup = open_to_others,
                   .how = at_most(3),
                   .verify = kvxprep_outputs_exact()},
      program_case{.name = "KvxprepSignalThreadCannotStart",
                   .program = KVXPREP_PROGRAM,
                   .files = {{"in/a.wav", test::run_wave16}},
                   .args = {"-j", "8", "in"},
                   .status = 1,
                   .setup = open_to_others,
                   .messages = {.variable = std::nullopt,
                                .err = u8"割り込みを受けるスレッドを開始できません。\n"},
                   .folder = std::vector<std::string>{"in/", "in/a.wav"},
                   .how = at_most(1)},
      program_case{.name = "KvxprepIntoStandardOutputClosed",
                   .program = KVXPREP_PROGRAM,
                   .files = {{"a.wav", test::run_wave16}},
                   .args = {"-o", "/dev/stdout", "a.wav"},
                   .status = 0,
                   .after = {{"a.wav", test::run_wave16}},
                   .folder = std::vector<std::string>{"a.wav"},
                   .how = closing(test::closed_output)},
      program_case{.name = "KvxprepToStandardOutputIntoAPipe",
                   .program = KVXPREP_PROGRAM,
                   .files = {{"a.wav", test::run_wave16}},
                   .args = {"-o", "/dev/stdout", "a.wav"},
                   .out = as_text(test::run_converted),
                   .status = 0,
                   .messages = {.variable = "UTF-8", .utf8 = true},
                   .folder = std::vector<std::string>{"a.wav"}},
  };
  cases.insert(cases.end(), kvxprep_cases.begin(), kvxprep_cases.end());
#endif
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Descriptors, ProgramRun, ::testing::ValuesIn(descriptor_cases()),
                         test::case_name());

}  // namespace
}  // namespace rondo
