// kvxprep's closing line: on a terminal, and without -q, what the run did; nothing of it when
// standard error is a pipe.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/platform.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"
#include "support/wave_builder.hpp"

namespace rondo {
namespace {

using test::bytes;

class KvxprepClosingLine : public test::temp_dir_test {
 protected:
  void SetUp() override {
    test::temp_dir_test::SetUp();
    // Two sound files and a text file in the folder, and one input that is no sound.
    std::filesystem::create_directories(path("kit"));
    write_file("kit/a.wav", test::simple_wave({}, bytes(40, 0)));
    write_file("kit/b.wav", test::simple_wave({.bits = 8}, bytes(20, 0x80)));
    write_file("kit/notes.txt", bytes(10, 'x'));
    write_file("broken.wav", bytes(10, 'x'));
  }
};

// kvxprep in English, its standard error on a terminal or on a pipe.
test::program_result kvxprep(const std::filesystem::path& dir, const std::vector<std::string>& args,
                             bool error_on_terminal) {
  return test::run_program(KVXPREP_PROGRAM, args,
                           {.directory = dir,
                            .environment = {{"RONDO_LANG", "en"}},
                            .error_on_terminal = error_on_terminal});
}

// 20 frames at 22050 Hz, 16 bits and 8 bits: 256 + 40 and 256 + 20 bytes.
TEST_F(KvxprepClosingLine, SaysOnATerminalWhatTheRunDid) {
  const test::program_result run = kvxprep(dir_, {"-j", "1", "kit", "broken.wav"}, true);
  EXPECT_EQ(run.exit_status, 1);
  const std::string last = run.err.substr(run.err.rfind('\n', run.err.size() - 2) + 1);
  EXPECT_EQ(last, "converted: 2, failed: 1, skipped: 1, 572 bytes\n") << run.err;
}

// The bytes a dry run counts are those a real run writes, and it writes none.
TEST_F(KvxprepClosingLine, OfADryRunIsThatOfTheRealRun) {
  const test::program_result run = kvxprep(dir_, {"-n", "-j", "1", "kit", "broken.wav"}, true);
  EXPECT_EQ(run.exit_status, 1);
  const std::string last = run.err.substr(run.err.rfind('\n', run.err.size() - 2) + 1);
  EXPECT_EQ(last, "Nothing written. Would convert: 2, would fail: 1, skipped: 1, 572 bytes\n")
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(path("kit/a.kvx")));
  EXPECT_FALSE(std::filesystem::exists(path("kit/b.kvx")));
}

// With a budget for the whole run, the closing line gives what is left of it, for the outputs
// written and for those a dry run plans; the input that fails is measured and left out.
TEST_F(KvxprepClosingLine, GivesTheBudgetLeft) {
  const test::program_result dry =
      kvxprep(dir_, {"-n", "--fit-total", "1000", "kit", "broken.wav"}, true);
  EXPECT_EQ(dry.exit_status, 1);
  const std::string dry_last = dry.err.substr(dry.err.rfind('\n', dry.err.size() - 2) + 1);
  EXPECT_EQ(dry_last,
            "Nothing written. Would convert: 2, would fail: 1, skipped: 1, 572 bytes, 428 bytes "
            "of the budget left\n")
      << dry.err;
  const test::program_result run =
      kvxprep(dir_, {"--fit-total", "1000", "-j", "1", "kit", "broken.wav"}, true);
  EXPECT_EQ(run.exit_status, 1);
  const std::string last = run.err.substr(run.err.rfind('\n', run.err.size() - 2) + 1);
  EXPECT_EQ(last, "converted: 2, failed: 1, skipped: 1, 572 bytes, 428 bytes of the budget left\n")
      << run.err;
}

// With -R the names of the whole tree count: two more files in a subfolder, one of them a
// third sound file of 20 frames of 8 bits.
TEST_F(KvxprepClosingLine, CountsTheWholeTreeWhenRecursive) {
  std::filesystem::create_directories(path("kit/sub"));
  write_file("kit/sub/c.wav", test::simple_wave({.bits = 8}, bytes(20, 0x80)));
  write_file("kit/sub/more.txt", bytes(10, 'x'));
  const test::program_result run = kvxprep(dir_, {"-R", "-j", "1", "kit", "broken.wav"}, true);
  EXPECT_EQ(run.exit_status, 1);
  const std::string last = run.err.substr(run.err.rfind('\n', run.err.size() - 2) + 1);
  EXPECT_EQ(last, "converted: 3, failed: 1, skipped: 2, 848 bytes\n") << run.err;
}

// The progress line names the file as every message does, its control characters shown: the
// terminal gets only the line's own return and clearing.
TEST_F(KvxprepClosingLine, TheProgressLineShowsTheControlCharactersOfAName) {
  write_file("p\x1B]0;x\x07.wav", test::simple_wave({}, bytes(40, 0)));
  const test::program_result run = kvxprep(dir_, {"-j", "1", "p\x1B]0;x\x07.wav"}, true);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_NE(run.err.find("[0/1] p\\033]0;x\\007.wav\x1B[K"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("\x1B]"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\x07'), std::string::npos) << run.err;
}

// Entries with a sound file's name that are no files count as skipped, and a folder that cannot
// be read (mode 0, as the user nobody where the tests run as root) as failed.
TEST_F(KvxprepClosingLine, CountsEntriesThatAreNoFilesAndFoldersThatCannotBeRead) {
  test::make_fifo(path("kit/f.wav"));
  test::make_symlink("nowhere", path("kit/d.wav"));
  std::filesystem::create_directories(path("kit/locked"));
  write_file("kit/locked/c.wav", test::simple_wave({}, bytes(40, 0)));
  std::filesystem::permissions(path("kit/locked"), std::filesystem::perms::none);
  std::filesystem::permissions(path("kit"), std::filesystem::perms(0777));
  std::filesystem::permissions(dir_, std::filesystem::perms(0755));
  const test::program_result run = test::run_program(KVXPREP_PROGRAM, {"-R", "-j", "1", "kit"},
                                                     {.directory = dir_,
                                                      .environment = {{"RONDO_LANG", "en"}},
                                                      .conditions = {.unprivileged = true},
                                                      .error_on_terminal = true});
  std::filesystem::permissions(path("kit/locked"), std::filesystem::perms::owner_all);
  EXPECT_EQ(run.exit_status, 1);
  const std::string last = run.err.substr(run.err.rfind('\n', run.err.size() - 2) + 1);
  EXPECT_EQ(last, "converted: 2, failed: 1, skipped: 3, 572 bytes\n") << run.err;
  EXPECT_NE(run.err.find("Folder [kit/locked] may not be read (no permission).\n"),
            std::string::npos)
      << run.err;
}

TEST_F(KvxprepClosingLine, IsNotThereOnAPipeNorWithQuiet) {
  const test::program_result piped = kvxprep(dir_, {"kit"}, false);
  EXPECT_EQ(piped.exit_status, 0);
  EXPECT_EQ(piped.err, "");
  const test::program_result quiet = kvxprep(dir_, {"-q", "kit"}, true);
  EXPECT_EQ(quiet.exit_status, 0);
  EXPECT_EQ(quiet.err, "");
}

}  // namespace
}  // namespace rondo
