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
#include "support/run_files.hpp"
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

// These five names are references to the shared test data, not copies. Binding a reference does
// not read the object, so it does not matter here which source file is initialised first.
const bytes& samples = test::run_samples;
const bytes& wave16 = test::run_wave16;
// What RONDO is expected to make of wave16. The two have to change together, since the successful
// rows compare the output with it byte for byte.
const bytes& converted = test::run_converted;
const bytes& old_output = test::run_old_output;
const std::u8string& complete = test::run_complete;

// About 2 GiB of data in a hole of the input file: the run is still copying when the signal
// comes, and almost nothing is on the disk.
constexpr std::uint32_t huge_data = 0x7FFF0000;

// Writes the head and then sets the length. When the size is larger than the head, the rest reads
// as zeros without being written; when it is equal, this is a plain write. A size below the head's
// would cut the head off, and no caller passes one.
void write_sized(const fs::path& file, const bytes& head, std::uint64_t size) {
  {
    // The inner block closes the stream, so the head has left the buffer and the file exists
    // before its size is changed.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(head.data()),
              static_cast<std::streamsize>(head.size()));
  }
  fs::resize_file(file, size);
}

// Makes a valid wave header for huge_data bytes without holding those bytes in memory. test::riff
// cannot do this alone, as it only knows the chunks it is given.
void huge_wave(const fs::path& dir) {
  bytes head = test::riff({test::chunk("fmt ", test::fmt_payload({1, 1, 22050, 16}))});
  // The data chunk is started by hand: its name and its declared size, with the content left to
  // the hole that write_sized makes.
  test::append(head, "data");
  test::append_u32(head, huge_data);
  // The RIFF size leaves out the first 8 bytes, the name and the size field itself. The sum stays
  // below 0x80000000, so it fits into 32 bits.
  const auto riff_size = static_cast<std::uint32_t>(head.size() - 8) + huge_data;
  for (std::size_t i = 0; i < 4; ++i) {
    // Overwrites the size that test::riff stored at offsets 4 to 7, lowest byte first. A size of
    // 0x7FFF0024 would become the bytes 24 00 FF 7F.
    head[4 + i] = static_cast<std::uint8_t>(riff_size >> (8 * i));
  }
  write_sized(dir / "big.wav", head, head.size() + std::uint64_t{huge_data});
}

void huge_kvx(const fs::path& dir) {
  // The header declares huge_data bytes while the body passed in is empty; the next line makes the
  // file as long as the header says. The value is even, so it holds whole 16-bit samples.
  const bytes head = test::kvx_file(test::header_fields(1, huge_data, 2, 0, loop_off), {});
  write_sized(dir / "big.kvx", head, head.size() + std::uint64_t{huge_data});
}

// No new file can be made in the folder, but the old output can be written.
void locked_folder(const fs::path& dir, const std::string& output) {
  // The run happens under another user, who is neither owner nor in the group, so writing needs
  // the permission for others.
  fs::permissions(dir / output, fs::perms(0666));
  // Without write permission on the folder nothing in it can be created, renamed or removed. Root
  // is not held back by mode bits, which is why every row using this also sets unprivileged.
  fs::permissions(dir, fs::perms(0555));
}

// A tmpfs of 1 MiB that holds the input and the old output, with no room for the new one.
std::function<void(const fs::path&)> small_disk(std::string input, bytes content,
                                                std::string output, bytes old) {
  // Captures by value, because the returned function runs long after the parameters of small_disk
  // are gone.
  return [=](const fs::path& dir) {
    if (!test::mount_small_tmpfs(dir / "small", "1m")) {
      // Skipping returns from this lambda only, at once, so nothing is written into the folder
      // that was not mounted.
      GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    }
    write_sized(dir / "small" / input, content, content.size());
    write_sized(dir / "small" / output, old, old.size());
  };
}
// 640 KiB fit once into the 1 MiB disk but not twice, so the input can be stored and the output
// cannot. With a much smaller size the conversion would succeed and the case would test nothing.
const bytes large_samples = test::ramp(640 * 1024, 0x21);

// Mode 0640 and, where the tests may give files away, the owner nobody.
void give_away(const fs::path& file) {
  // The mode is set while the file still belongs to the user running the tests; afterwards only
  // root could change it.
  fs::permissions(file, fs::perms(0640));
  // Without such a user the owner stays as it is, and the case still checks the mode.
  if (const auto user = test::unprivileged_user()) {
    ASSERT_EQ(::chown(file.c_str(), user->user, user->group), 0);
  }
}
void kept_as_given(const fs::path& file) {
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  // The mask drops the file type from st_mode, so only the permission and special bits are
  // compared with 0640.
  EXPECT_EQ(status.st_mode & 07777, 0640U);
  // Asks the same question as give_away, so the owner is only checked where it was really changed.
  if (const auto user = test::unprivileged_user()) {
    EXPECT_EQ(status.st_uid, user->user);
    EXPECT_EQ(status.st_gid, user->group);
  }
}

// A folder below the test's that only its owner, root, may read, holding a file; the folders
// above it let everyone in, and the one that holds it everyone write.
void locked_away(const fs::path& dir, const std::string& folder, const std::string& file) {
  fs::create_directories(dir / folder);
  test::write_bytes(dir / folder / file, test::companion_kvx);
  fs::permissions(dir / folder, fs::perms(0700));
  fs::permissions((dir / folder).parent_path(), fs::perms(0777));
  fs::permissions(dir, fs::perms(0755));
}

// The folder's entries after a run.
using listing = std::vector<std::string>;

// Loaded ahead of a program, this refuses it unnamed files: outputs go aside under a hidden
// name.
const std::string no_unnamed_files = RONDO_NO_UNNAMED_FILES;

// The folder holds the two files and one more: the output's hidden name, ".NAME.XXXXXX".
void expect_hidden_beside(const fs::path& dir, const std::string& output) {
  const listing entries = test::folder_listing(dir);
  // Has to be an ASSERT: with an empty listing, taking the first entry below would be undefined.
  ASSERT_EQ(entries.size(), 3U) << ::testing::PrintToString(entries);
  // The expected listings are written in sorted order, and a dot sorts before letters, so the
  // hidden name comes first.
  const std::string& hidden = entries.front();
  // For big.kvx the name has 7 + 2 + 6 = 15 characters: the output name, the two dots around it
  // and six characters that differ from run to run.
  EXPECT_TRUE(hidden.starts_with("." + output + ".") && hidden.size() == output.size() + 2 + 6)
      << hidden;
}

std::vector<program_case> fault_cases() {
  const auto& kvx = test::companion_kvx;
  const auto& wave = test::companion_wave;
  const bytes large_wave = test::simple_wave({1, 1, 22050, 16}, large_samples);
  const bytes large_kvx =
      test::kvx_file(test::header_fields(1, 640 * 1024, 2, 0, loop_off), large_samples);
  std::vector<program_case> cases;
  // Each ending signal while the output is written aside: unnamed, where the kernel alone drops
  // the file, and under a hidden name, which only the program's own clean-up removes.
  for (const auto& [signal_name, number] : std::vector<std::pair<std::string, int>>{
           {"Int", SIGINT}, {"Term", SIGTERM}, {"Hup", SIGHUP}, {"Kill", SIGKILL}}) {
    for (const auto& [path_name, preload] : std::vector<std::pair<std::string, std::string>>{
             {"", ""}, {"UnderAHiddenName", no_unnamed_files}}) {
      if (number == SIGKILL && !preload.empty()) {
        continue;  // nothing can remove the hidden file: see the rows below
      }
      const run_conditions how{.interrupt = number, .preload = preload};
      cases.push_back(program_case{.name = "Rondo" + signal_name + "PartWay" + path_name,
                                   .program = RONDO_PROGRAM,
                                   .files = {{"big.kvx", old_output}},
                                   .args = {"big.wav"},
                                   .out = u8"",
                                   .status = 128 + number,
                                   .after = {{"big.kvx", old_output}},
                                   .setup = huge_wave,
                                   .folder = listing{"big.kvx", "big.wav"},
                                   .how = how});
      cases.push_back(program_case{.name = "Kvx2wav" + signal_name + "PartWay" + path_name,
                                   .program = KVX2WAV_PROGRAM,
                                   .files = {{"big.wav", old_output}},
                                   .args = {"big.kvx", "big.wav"},
                                   .out = u8"",
                                   .status = 128 + number,
                                   .after = {{"big.wav", old_output}},
                                   .setup = huge_kvx,
                                   .folder = listing{"big.kvx", "big.wav"},
                                   .how = how});
    }
  }
  const std::u8string rondo_not_written = u8"ファイル[a.kvx]に書き込めません。\n";
  const std::u8string kvx2wav_not_written = u8"ファイル[a.wav]に書き込めません。\n";
  std::vector<program_case> rest{
      // A signal no program can take leaves the hidden file: the rows above run where the
      // programs write under a hidden name, and their clean-up is what removes it there.
      program_case{.name = "RondoKillPartWayUnderAHiddenNameLeavesIt",
                   .program = RONDO_PROGRAM,
                   .files = {{"big.kvx", old_output}},
                   .args = {"big.wav"},
                   .out = u8"",
                   .status = 128 + SIGKILL,
                   .after = {{"big.kvx", old_output}},
                   .setup = huge_wave,
                   .how = {.interrupt = SIGKILL, .preload = no_unnamed_files},
                   .verify = [](const fs::path& dir) { expect_hidden_beside(dir, "big.kvx"); }},
      program_case{.name = "Kvx2wavKillPartWayUnderAHiddenNameLeavesIt",
                   .program = KVX2WAV_PROGRAM,
                   .files = {{"big.wav", old_output}},
                   .args = {"big.kvx", "big.wav"},
                   .out = u8"",
                   .status = 128 + SIGKILL,
                   .after = {{"big.wav", old_output}},
                   .setup = huge_kvx,
                   .how = {.interrupt = SIGKILL, .preload = no_unnamed_files},
                   .verify = [](const fs::path& dir) { expect_hidden_beside(dir, "big.wav"); }},
      // The next run under the default name is not refused for a file left behind.
      program_case{.name = "Kvx2wavKillPartWayUnderTheDefaultName",
                   .program = KVX2WAV_PROGRAM,
                   .args = {"big.kvx"},
                   .out = u8"",
                   .status = 128 + SIGKILL,
                   .setup = huge_kvx,
                   .folder = listing{"big.kvx"},
                   .how = {.interrupt = SIGKILL}},
      program_case{.name = "RondoTermWhileWritingInPlaceEmptiesTheOutput",
                   .program = RONDO_PROGRAM,
                   .files = {{"big.kvx", old_output}},
                   .args = {"big.wav"},
                   .out = u8"",
                   .status = 128 + SIGTERM,
                   .after = {{"big.kvx", bytes{}}},
                   .setup =
                       [](const fs::path& dir) {
                         huge_wave(dir);
                         locked_folder(dir, "big.kvx");
                       },
                   .folder = listing{"big.kvx", "big.wav"},
                   .how = {.interrupt = SIGTERM, .unprivileged = true}},
      program_case{.name = "RondoFileSizeLimit",
                   .program = RONDO_PROGRAM,
                   .files = {{"a.wav", wave16}, {"a.kvx", old_output}},
                   .args = {"a.wav"},
                   .out = rondo_not_written,
                   .status = 1,
                   .after = {{"a.kvx", old_output}},
                   .file_size_limit = 600,
                   .folder = listing{"a.kvx", "a.wav"}},
      program_case{.name = "Kvx2wavFileSizeLimit",
                   .program = KVX2WAV_PROGRAM,
                   .files = {{"a.kvx", kvx}, {"a.wav", old_output}},
                   .args = {"a.kvx", "a.wav"},
                   .out = kvx2wav_not_written,
                   .status = 1,
                   .after = {{"a.wav", old_output}},
                   .file_size_limit = 100,
                   .folder = listing{"a.kvx", "a.wav"}},
      program_case{.name = "RondoFullDiskWhileReplacing",
                   .program = RONDO_PROGRAM,
                   .args = {"small/a.wav"},
                   .out = u8"ファイル[small/a.kvx]に書き込めません。\n",
                   .status = 1,
                   .after = {{"small/a.kvx", old_output}},
                   .setup = small_disk("a.wav", large_wave, "a.kvx", old_output),
                   .folder = listing{"small/", "small/a.kvx", "small/a.wav"}},
      program_case{.name = "Kvx2wavFullDiskWhileReplacing",
                   .program = KVX2WAV_PROGRAM,
                   .args = {"small/a.kvx", "small/a.wav"},
                   .out = u8"ファイル[small/a.wav]に書き込めません。\n",
                   .status = 1,
                   .after = {{"small/a.wav", old_output}},
                   .setup = small_disk("a.kvx", large_kvx, "a.wav", old_output),
                   .folder = listing{"small/", "small/a.kvx", "small/a.wav"}},
      program_case{.name = "RondoClosedStdout",
                   .program = RONDO_PROGRAM,
                   .files = {{"a.wav", wave16}, {"a.kvx", old_output}},
                   .args = {"a.wav"},
                   .out = u8"",
                   .status = 0,
                   .after = {{"a.kvx", converted}},
                   .folder = listing{"a.kvx", "a.wav"},
                   .how = {.closed_stdout = true}},
      program_case{.name = "Kvx2wavClosedStdout",
                   .program = KVX2WAV_PROGRAM,
                   .files = {{"a.kvx", kvx}},
                   .args = {"a.kvx"},
                   .out = u8"",
                   .status = 0,
                   .after = {{"a.kvx.wav", wave}},
                   .folder = listing{"a.kvx", "a.kvx.wav"},
                   .how = {.closed_stdout = true}},
      program_case{
          .name = "RondoReplacesThroughALink",
          .program = RONDO_PROGRAM,
          .files = {{"a.wav", wave16}, {"store/a.kvx", old_output}},
          .args = {"a.wav"},
          .out = complete,
          .status = 0,
          .after = {{"store/a.kvx", converted}},
          .setup = [](const fs::path& dir) { fs::create_symlink("store/a.kvx", dir / "a.kvx"); },
          .folder = listing{"a.kvx -> store/a.kvx", "a.wav", "store/", "store/a.kvx"}},
      program_case{
          .name = "RondoFailsThroughALink",
          .program = RONDO_PROGRAM,
          .files = {{"a.wav", wave16}, {"store/a.kvx", old_output}},
          .args = {"a.wav"},
          .out = rondo_not_written,
          .status = 1,
          .after = {{"store/a.kvx", old_output}},
          .setup = [](const fs::path& dir) { fs::create_symlink("store/a.kvx", dir / "a.kvx"); },
          .file_size_limit = 600,
          .folder = listing{"a.kvx -> store/a.kvx", "a.wav", "store/", "store/a.kvx"}},
      program_case{
          .name = "Kvx2wavReplacesThroughALink",
          .program = KVX2WAV_PROGRAM,
          .files = {{"a.kvx", kvx}, {"store/a.wav", old_output}},
          .args = {"a.kvx", "a.wav"},
          .out = complete,
          .status = 0,
          .after = {{"store/a.wav", wave}},
          .setup = [](const fs::path& dir) { fs::create_symlink("store/a.wav", dir / "a.wav"); },
          .folder = listing{"a.kvx", "a.wav -> store/a.wav", "store/", "store/a.wav"}},
      program_case{.name = "RondoKeepsModeAndOwner",
                   .program = RONDO_PROGRAM,
                   .files = {{"a.wav", wave16}, {"a.kvx", old_output}},
                   .args = {"a.wav"},
                   .out = complete,
                   .status = 0,
                   .after = {{"a.kvx", converted}},
                   .setup = [](const fs::path& dir) { give_away(dir / "a.kvx"); },
                   .folder = listing{"a.kvx", "a.wav"},
                   .verify = [](const fs::path& dir) { kept_as_given(dir / "a.kvx"); }},
      program_case{.name = "Kvx2wavKeepsModeAndOwner",
                   .program = KVX2WAV_PROGRAM,
                   .files = {{"a.kvx", kvx}, {"a.wav", old_output}},
                   .args = {"a.kvx", "a.wav"},
                   .out = complete,
                   .status = 0,
                   .after = {{"a.wav", wave}},
                   .setup = [](const fs::path& dir) { give_away(dir / "a.wav"); },
                   .folder = listing{"a.kvx", "a.wav"},
                   .verify = [](const fs::path& dir) { kept_as_given(dir / "a.wav"); }},
      program_case{.name = "RondoInPlaceWhereNoFileCanBeMade",
                   .program = RONDO_PROGRAM,
                   .files = {{"a.wav", wave16}, {"a.kvx", old_output}},
                   .args = {"a.wav"},
                   .out = complete,
                   .status = 0,
                   .after = {{"a.kvx", converted}},
                   .setup = [](const fs::path& dir) { locked_folder(dir, "a.kvx"); },
                   .folder = listing{"a.kvx", "a.wav"},
                   .how = {.unprivileged = true}},
      // The one case where the old output is lost: it cannot be removed, and is emptied.
      program_case{.name = "RondoInPlaceFailureEmptiesTheOutput",
                   .program = RONDO_PROGRAM,
                   .files = {{"a.wav", wave16}, {"a.kvx", old_output}},
                   .args = {"a.wav"},
                   .out = rondo_not_written,
                   .status = 1,
                   .after = {{"a.kvx", bytes{}}},
                   .setup = [](const fs::path& dir) { locked_folder(dir, "a.kvx"); },
                   .file_size_limit = 600,
                   .folder = listing{"a.kvx", "a.wav"},
                   .how = {.unprivileged = true}},
      program_case{.name = "RondoNoNewOutputWhereNoFileCanBeMade",
                   .program = RONDO_PROGRAM,
                   .files = {{"a.wav", wave16}},
                   .args = {"a.wav"},
                   .out = u8"ファイル[a.kvx]が開けません。\n",
                   .status = 1,
                   .setup = [](const fs::path& dir) { fs::permissions(dir, fs::perms(0555)); },
                   .folder = listing{"a.wav"},
                   .how = {.unprivileged = true}},
      program_case{.name = "Kvx2wavInPlaceWhereNoFileCanBeMade",
                   .program = KVX2WAV_PROGRAM,
                   .files = {{"a.kvx", kvx}, {"a.wav", old_output}},
                   .args = {"a.kvx", "a.wav"},
                   .out = complete,
                   .status = 0,
                   .after = {{"a.wav", wave}},
                   .setup = [](const fs::path& dir) { locked_folder(dir, "a.wav"); },
                   .folder = listing{"a.kvx", "a.wav"},
                   .how = {.unprivileged = true}},
  };
  cases.insert(cases.end(), rest.begin(), rest.end());
  // A folder the user may not read is named with its cause and fails the run; what stands
  // beside it is still read.
  const auto locked = [](const fs::path& dir) { locked_away(dir, "set/locked", "b.kvx"); };
  const std::u8string locked_text = u8"フォルダー[set/locked]を読む権限がありません。\n";
  const std::vector<program_case> folders{
      program_case{.name = "InfoFolderBelowWithoutPermission",
                   .program = KVXINFO_PROGRAM,
                   .args = {"--brief", "-R", "set"},
                   .out = locked_text + u8"全0ファイル、0バイト\n",
                   .status = 2,
                   .setup = locked,
                   .how = {.unprivileged = true}},
      program_case{.name = "InfoFolderBelowWithoutPermissionInJson",
                   .program = KVXINFO_PROGRAM,
                   .args = {"--json", "--recursive", "set"},
                   .out = u8"{\"folder\":\"set/locked\",\"readable\":false,\"error\":"
                          u8"\"permission\"}\n",
                   .status = 2,
                   .setup = locked,
                   .how = {.unprivileged = true}},
      program_case{.name = "InfoFolderNamedWithoutPermission",
                   .program = KVXINFO_PROGRAM,
                   .args = {"set/locked"},
                   .out = locked_text,
                   .status = 2,
                   .setup = locked,
                   .how = {.unprivileged = true}},
#ifdef KVXPREP_PROGRAM
      program_case{.name = "PrepFolderBelowWithoutPermission",
                   .program = KVXPREP_PROGRAM,
                   .files = {{"set/a.wav", wave16}},
                   .args = {"-R", "set"},
                   .out = u8"",
                   .status = 1,
                   .after = {{"set/a.kvx", converted}},
                   .setup = locked,
                   .messages = {.err = locked_text},
                   .how = {.unprivileged = true}},
      program_case{.name = "PrepFolderNamedWithoutPermission",
                   .program = KVXPREP_PROGRAM,
                   .args = {"set/locked"},
                   .out = u8"",
                   .status = 1,
                   .setup = locked,
                   .messages = {.err = locked_text},
                   .how = {.unprivileged = true}},
#endif
  };
  cases.insert(cases.end(), folders.begin(), folders.end());
  return cases;
}

// Reuses the same parameterised test as the end-to-end table. The prefix keeps the names of the
// two tables apart.
INSTANTIATE_TEST_SUITE_P(Faults, ProgramRun, ::testing::ValuesIn(fault_cases()), test::case_name());

// Runs of one program on one input, all at once.
struct concurrent_case : test::named_case {
  // The rows below fill these fields by position, starting with the base's name in braces of its
  // own, so moving a field means changing every row.
  std::string program;
  std::vector<std::pair<std::string, bytes>> files;
  std::vector<std::string> args;
  // How each run ends and what it prints (behind RONDO's banner), in any order.
  std::vector<std::pair<int, std::u8string>> outcomes;
  // As in the other tables, std::nullopt stands for a file that must not exist.
  std::vector<std::pair<std::string, std::optional<bytes>>> after;
  std::vector<std::string> folder;
};

// Appends a number of equal endings to the ones given. One success followed by 11 refusals makes
// the 12 endings of the default-name case.
std::vector<std::pair<int, std::u8string>> outcomes(
    std::vector<std::pair<int, std::u8string>> first, int others, int status, std::u8string out) {
  first.insert(first.end(), static_cast<std::size_t>(others), {status, out});
  return first;
}

// One base brings the temporary folder, the other the row.
class ConcurrentRuns : public test::temp_dir_test,
                       public ::testing::WithParamInterface<concurrent_case> {};

// Which run wins is left to chance, so the test compares the collection of endings and then the
// single state the folder must be in.
TEST_P(ConcurrentRuns, LeaveOneCompleteOutput) {
  const concurrent_case& c = GetParam();
  for (const auto& [name, content] : c.files) {
    write_file(name, content);
  }
  // The number of expected endings also decides how many runs are started, so there is no separate
  // count to keep in step.
  std::vector<std::pair<int, std::string>> seen(c.outcomes.size());
  std::vector<std::thread> runs;
  for (auto& outcome : seen) {
    // The reference is bound to this thread's own element, not to the loop variable, so capturing
    // it stays valid when the loop moves on. The vector is not resized while threads write.
    runs.emplace_back([&] {
      const test::program_result result = test::run_program(c.program, c.args, {dir_});
      outcome = {result.exit_status, result.out};
    });
  }
  for (auto& run : runs) {
    // All runs must be over before their results are sorted and before the folder is listed, or a
    // working file could still be there.
    run.join();
  }
  std::sort(seen.begin(), seen.end());
  // Only RONDO prints a banner, so kvx2wav's texts are compared as they stand.
  const std::string banner = c.program == RONDO_PROGRAM ? test::banner() : "";
  std::vector<std::pair<int, std::string>> expected;
  for (const auto& [status, text] : c.outcomes) {
    // The table holds the texts in Unicode, while the programs print Shift_JIS by default, so they
    // are converted before the comparison.
    expected.emplace_back(status, banner + test::sjis(text));
  }
  // Sorted after the conversion, so both sides are ordered by status and then by the same kind of
  // bytes.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(seen, expected);
  expect_files(c.after);
  // The complete list of entries, which also catches a hidden file that one of the twelve runs
  // left behind.
  EXPECT_EQ(test::folder_listing(dir_), c.folder);
}

// Replacing a file may succeed for all twelve, as each run puts a complete output in place. Under
// the default name an existing file is refused, so exactly one run succeeds and the others end
// with status 1.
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
