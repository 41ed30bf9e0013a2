// What a failed, interrupted or disturbed run of RONDO or kvx2wav leaves: the old output as it
// was and nothing else, or the complete new output. Each case checks the status, standard
// output, the old output's bytes and the folder's complete list of entries.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/case_table.hpp"
#include "support/companion_files.hpp"
#include "support/folder_state.hpp"
#include "support/kvx_bytes.hpp"
#include "support/program_case.hpp"
#include "support/program_runs.hpp"
#include "support/run_program.hpp"
#include "support/sjis_oracle.hpp"
#include "support/temp_dir.hpp"
#include "support/wave_builder.hpp"

namespace rondo {
namespace {

namespace fs = std::filesystem;
using test::bytes;
using test::program_case;
using test::ProgramRun;
using test::run_conditions;

const bytes samples = test::ramp(1000, 0x10);
const bytes wave16 = test::simple_wave({1, 1, 22050, 16}, samples);
const bytes converted = test::kvx_file(test::header_fields(1, 1000, 2, 0, loop_off), samples);
const bytes old_output(77, 0x33);
const std::u8string complete = u8"Complete.\n";

// About 2 GiB of data in a hole of the input file: the run is still copying when the signal
// comes, and almost nothing is on the disk.
constexpr std::uint32_t huge_data = 0x7FFF0000;

void write_sized(const fs::path& file, const bytes& head, std::uint64_t size) {
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(head.data()),
              static_cast<std::streamsize>(head.size()));
  }
  fs::resize_file(file, size);
}

void huge_wave(const fs::path& dir) {
  bytes head = test::riff({test::chunk("fmt ", test::fmt_payload({1, 1, 22050, 16}))});
  test::append(head, "data");
  test::append_u32(head, huge_data);
  const auto riff_size = static_cast<std::uint32_t>(head.size() - 8) + huge_data;
  for (std::size_t i = 0; i < 4; ++i) {
    head[4 + i] = static_cast<std::uint8_t>(riff_size >> (8 * i));
  }
  write_sized(dir / "big.wav", head, head.size() + std::uint64_t{huge_data});
}

void huge_kvx(const fs::path& dir) {
  const bytes head = test::kvx_file(test::header_fields(1, huge_data, 2, 0, loop_off), {});
  write_sized(dir / "big.kvx", head, head.size() + std::uint64_t{huge_data});
}

// No new file can be made in the folder, but the old output can be written.
void locked_folder(const fs::path& dir, const std::string& output) {
  fs::permissions(dir / output, fs::perms(0666));
  fs::permissions(dir, fs::perms(0555));
}

// A tmpfs of 1 MiB that holds the input and the old output, with no room for the new one.
std::function<void(const fs::path&)> small_disk(std::string input, bytes content,
                                                std::string output, bytes old) {
  return [=](const fs::path& dir) {
    if (!test::mount_small_tmpfs(dir / "small", "1m")) {
      GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    }
    write_sized(dir / "small" / input, content, content.size());
    write_sized(dir / "small" / output, old, old.size());
  };
}
const bytes large_samples = test::ramp(640 * 1024, 0x21);

// Mode 0640 and, where the tests may give files away, the owner nobody.
void give_away(const fs::path& file) {
  fs::permissions(file, fs::perms(0640));
  if (const auto user = test::unprivileged_user()) {
    ASSERT_EQ(::chown(file.c_str(), user->user, user->group), 0);
  }
}
void kept_as_given(const fs::path& file) {
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640U);
  if (const auto user = test::unprivileged_user()) {
    EXPECT_EQ(status.st_uid, user->user);
    EXPECT_EQ(status.st_gid, user->group);
  }
}

using files = std::vector<std::pair<std::string, bytes>>;
using contents = std::vector<std::pair<std::string, std::optional<bytes>>>;
using listing = std::vector<std::string>;

program_case fault(std::string name, std::string program, files before,
                   std::vector<std::string> args, std::u8string out, int status, contents after,
                   listing folder, std::function<void(const fs::path&)> setup = nullptr,
                   run_conditions how = {}, rlim_t limit = RLIM_INFINITY,
                   std::function<void(const fs::path&)> verify = nullptr) {
  return program_case{{std::move(name)},
                      std::move(program),
                      std::move(before),
                      std::move(args),
                      std::move(out),
                      status,
                      std::move(after),
                      std::move(setup),
                      limit,
                      {},
                      std::move(folder),
                      how,
                      std::move(verify)};
}

std::vector<program_case> fault_cases() {
  const auto& kvx = test::companion_kvx;
  const auto& wave = test::companion_wave;
  const bytes large_wave = test::simple_wave({1, 1, 22050, 16}, large_samples);
  const bytes large_kvx =
      test::kvx_file(test::header_fields(1, 640 * 1024, 2, 0, loop_off), large_samples);
  std::vector<program_case> cases;
  for (const auto& [signal_name, number] : std::vector<std::pair<std::string, int>>{
           {"Int", SIGINT}, {"Term", SIGTERM}, {"Hup", SIGHUP}, {"Kill", SIGKILL}}) {
    const run_conditions how{number};
    cases.push_back(fault("Rondo" + signal_name + "PartWay", RONDO_PROGRAM,
                          {{"big.kvx", old_output}}, {"big.wav"}, u8"", 128 + number,
                          {{"big.kvx", old_output}}, {"big.kvx", "big.wav"}, huge_wave, how));
    cases.push_back(fault("Kvx2wav" + signal_name + "PartWay", KVX2WAV_PROGRAM,
                          {{"big.wav", old_output}}, {"big.kvx", "big.wav"}, u8"", 128 + number,
                          {{"big.wav", old_output}}, {"big.kvx", "big.wav"}, huge_kvx, how));
  }
  const std::u8string rondo_not_written = u8"ファイル[a.kvx]に書き込めません。\n";
  const std::u8string kvx2wav_not_written = u8"ファイル[a.wav]に書き込めません。\n";
  std::vector<program_case> rest{
      // The next run under the default name is not refused for a file left behind.
      fault("Kvx2wavKillPartWayUnderTheDefaultName", KVX2WAV_PROGRAM, {}, {"big.kvx"}, u8"",
            128 + SIGKILL, {}, {"big.kvx"}, huge_kvx, {SIGKILL}),
      fault("RondoTermWhileWritingInPlaceEmptiesTheOutput", RONDO_PROGRAM,
            {{"big.kvx", old_output}}, {"big.wav"}, u8"", 128 + SIGTERM, {{"big.kvx", bytes{}}},
            {"big.kvx", "big.wav"},
            [](const fs::path& dir) {
              huge_wave(dir);
              locked_folder(dir, "big.kvx");
            },
            {SIGTERM, false, true}),
      fault("RondoFileSizeLimit", RONDO_PROGRAM, {{"a.wav", wave16}, {"a.kvx", old_output}},
            {"a.wav"}, rondo_not_written, 1, {{"a.kvx", old_output}}, {"a.kvx", "a.wav"}, nullptr,
            {}, 600),
      fault("Kvx2wavFileSizeLimit", KVX2WAV_PROGRAM, {{"a.kvx", kvx}, {"a.wav", old_output}},
            {"a.kvx", "a.wav"}, kvx2wav_not_written, 1, {{"a.wav", old_output}}, {"a.kvx", "a.wav"},
            nullptr, {}, 100),
      fault("RondoFullDiskWhileReplacing", RONDO_PROGRAM, {}, {"small/a.wav"},
            u8"ファイル[small/a.kvx]に書き込めません。\n", 1, {{"small/a.kvx", old_output}},
            {"small/", "small/a.kvx", "small/a.wav"},
            small_disk("a.wav", large_wave, "a.kvx", old_output)),
      fault("Kvx2wavFullDiskWhileReplacing", KVX2WAV_PROGRAM, {}, {"small/a.kvx", "small/a.wav"},
            u8"ファイル[small/a.wav]に書き込めません。\n", 1, {{"small/a.wav", old_output}},
            {"small/", "small/a.kvx", "small/a.wav"},
            small_disk("a.kvx", large_kvx, "a.wav", old_output)),
      fault("RondoClosedStdout", RONDO_PROGRAM, {{"a.wav", wave16}, {"a.kvx", old_output}},
            {"a.wav"}, u8"", 0, {{"a.kvx", converted}}, {"a.kvx", "a.wav"}, nullptr, {0, true}),
      fault("Kvx2wavClosedStdout", KVX2WAV_PROGRAM, {{"a.kvx", kvx}}, {"a.kvx"}, u8"", 0,
            {{"a.kvx.wav", wave}}, {"a.kvx", "a.kvx.wav"}, nullptr, {0, true}),
      fault("RondoReplacesThroughALink", RONDO_PROGRAM,
            {{"a.wav", wave16}, {"store/a.kvx", old_output}}, {"a.wav"}, complete, 0,
            {{"store/a.kvx", converted}},
            {"a.kvx -> store/a.kvx", "a.wav", "store/", "store/a.kvx"},
            [](const fs::path& dir) { fs::create_symlink("store/a.kvx", dir / "a.kvx"); }),
      fault(
          "RondoFailsThroughALink", RONDO_PROGRAM, {{"a.wav", wave16}, {"store/a.kvx", old_output}},
          {"a.wav"}, rondo_not_written, 1, {{"store/a.kvx", old_output}},
          {"a.kvx -> store/a.kvx", "a.wav", "store/", "store/a.kvx"},
          [](const fs::path& dir) { fs::create_symlink("store/a.kvx", dir / "a.kvx"); }, {}, 600),
      fault("Kvx2wavReplacesThroughALink", KVX2WAV_PROGRAM,
            {{"a.kvx", kvx}, {"store/a.wav", old_output}}, {"a.kvx", "a.wav"}, complete, 0,
            {{"store/a.wav", wave}}, {"a.kvx", "a.wav -> store/a.wav", "store/", "store/a.wav"},
            [](const fs::path& dir) { fs::create_symlink("store/a.wav", dir / "a.wav"); }),
      fault(
          "RondoKeepsModeAndOwner", RONDO_PROGRAM, {{"a.wav", wave16}, {"a.kvx", old_output}},
          {"a.wav"}, complete, 0, {{"a.kvx", converted}}, {"a.kvx", "a.wav"},
          [](const fs::path& dir) { give_away(dir / "a.kvx"); }, {}, RLIM_INFINITY,
          [](const fs::path& dir) { kept_as_given(dir / "a.kvx"); }),
      fault(
          "Kvx2wavKeepsModeAndOwner", KVX2WAV_PROGRAM, {{"a.kvx", kvx}, {"a.wav", old_output}},
          {"a.kvx", "a.wav"}, complete, 0, {{"a.wav", wave}}, {"a.kvx", "a.wav"},
          [](const fs::path& dir) { give_away(dir / "a.wav"); }, {}, RLIM_INFINITY,
          [](const fs::path& dir) { kept_as_given(dir / "a.wav"); }),
      fault("RondoInPlaceWhereNoFileCanBeMade", RONDO_PROGRAM,
            {{"a.wav", wave16}, {"a.kvx", old_output}}, {"a.wav"}, complete, 0,
            {{"a.kvx", converted}}, {"a.kvx", "a.wav"},
            [](const fs::path& dir) { locked_folder(dir, "a.kvx"); }, {0, false, true}),
      // The one case where the old output is lost: it cannot be removed, and is emptied.
      fault(
          "RondoInPlaceFailureEmptiesTheOutput", RONDO_PROGRAM,
          {{"a.wav", wave16}, {"a.kvx", old_output}}, {"a.wav"}, rondo_not_written, 1,
          {{"a.kvx", bytes{}}}, {"a.kvx", "a.wav"},
          [](const fs::path& dir) { locked_folder(dir, "a.kvx"); }, {0, false, true}, 600),
      fault("RondoNoNewOutputWhereNoFileCanBeMade", RONDO_PROGRAM, {{"a.wav", wave16}}, {"a.wav"},
            u8"ファイル[a.kvx]が開けません。\n", 1, {}, {"a.wav"},
            [](const fs::path& dir) { fs::permissions(dir, fs::perms(0555)); }, {0, false, true}),
      fault("Kvx2wavInPlaceWhereNoFileCanBeMade", KVX2WAV_PROGRAM,
            {{"a.kvx", kvx}, {"a.wav", old_output}}, {"a.kvx", "a.wav"}, complete, 0,
            {{"a.wav", wave}}, {"a.kvx", "a.wav"},
            [](const fs::path& dir) { locked_folder(dir, "a.wav"); }, {0, false, true}),
  };
  cases.insert(cases.end(), rest.begin(), rest.end());
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Faults, ProgramRun, ::testing::ValuesIn(fault_cases()), test::case_name());

// Runs of one program on one input, all at once.
struct concurrent_case : test::named_case {
  std::string program;
  std::vector<std::pair<std::string, bytes>> files;
  std::vector<std::string> args;
  // How each run ends and what it prints (behind RONDO's banner), in any order.
  std::vector<std::pair<int, std::u8string>> outcomes;
  std::vector<std::pair<std::string, std::optional<bytes>>> after;
  std::vector<std::string> folder;
};

std::vector<std::pair<int, std::u8string>> outcomes(
    std::vector<std::pair<int, std::u8string>> first, int others, int status, std::u8string out) {
  first.insert(first.end(), static_cast<std::size_t>(others), {status, out});
  return first;
}

class ConcurrentRuns : public test::temp_dir_test,
                       public ::testing::WithParamInterface<concurrent_case> {};

TEST_P(ConcurrentRuns, LeaveOneCompleteOutput) {
  const concurrent_case& c = GetParam();
  for (const auto& [name, content] : c.files) {
    write_file(name, content);
  }
  std::vector<std::pair<int, std::string>> seen(c.outcomes.size());
  std::vector<std::thread> runs;
  for (auto& outcome : seen) {
    runs.emplace_back([&] {
      const test::program_result result = test::run_program(c.program, c.args, {dir_});
      outcome = {result.exit_status, result.out};
    });
  }
  for (auto& run : runs) {
    run.join();
  }
  std::sort(seen.begin(), seen.end());
  const std::string banner = c.program == RONDO_PROGRAM ? test::banner() : "";
  std::vector<std::pair<int, std::string>> expected;
  for (const auto& [status, text] : c.outcomes) {
    expected.emplace_back(status, banner + test::sjis(text));
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(seen, expected);
  expect_files(c.after);
  EXPECT_EQ(test::folder_listing(dir_), c.folder);
}

INSTANTIATE_TEST_SUITE_P(
    Twelve, ConcurrentRuns,
    ::testing::Values(concurrent_case{{"RondoReplacingOneOutput"},
                                      RONDO_PROGRAM,
                                      {{"a.wav", wave16}, {"a.kvx", old_output}},
                                      {"a.wav"},
                                      outcomes({}, 12, 0, complete),
                                      {{"a.kvx", converted}},
                                      {"a.kvx", "a.wav"}},
                      concurrent_case{{"Kvx2wavUnderTheDefaultName"},
                                      KVX2WAV_PROGRAM,
                                      {{"a.kvx", test::companion_kvx}},
                                      {"a.kvx"},
                                      outcomes({{0, complete}}, 11, 1,
                                               u8"ファイル[a.kvx.wav]はすでにあります。\n"),
                                      {{"a.kvx.wav", test::companion_wave}},
                                      {"a.kvx", "a.kvx.wav"}},
                      concurrent_case{{"Kvx2wavReplacingANamedOutput"},
                                      KVX2WAV_PROGRAM,
                                      {{"a.kvx", test::companion_kvx}, {"a.wav", old_output}},
                                      {"a.kvx", "a.wav"},
                                      outcomes({}, 12, 0, complete),
                                      {{"a.wav", test::companion_wave}},
                                      {"a.kvx", "a.wav"}}),
    test::case_name());

}  // namespace
}  // namespace rondo
