// The output written aside, in-process: nothing at the final name until the file is complete,
// nothing else left in the folder, a name taken meanwhile refused where it must not be replaced,
// and a signal that removes the file in progress, for either kind of temporary file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_identity.hpp"
#include "platform/output_file.hpp"
#include "platform/posix/followed_links.hpp"
#include "platform/process_signals.hpp"
#include "platform/standard_descriptors.hpp"
#include "support/case_table.hpp"
#include "support/folder_state.hpp"
#include "support/temp_dir.hpp"
#include "text/file_errors.hpp"

namespace rondo {
namespace {

using test::bytes;

struct aside_case : test::named_case {
  temporary_kind kind;
  // What the folder holds beside the final names while the file is written.
  std::size_t hidden_entries;
};

class AsideOutput : public test::temp_dir_test, public ::testing::WithParamInterface<aside_case> {
 protected:
  std::vector<std::string> listing() const { return test::folder_listing(dir_); }
};

const bytes old_bytes(40, 0x5A);
const bytes new_bytes{1, 2, 3, 4};

TEST_P(AsideOutput, NothingAtTheNameUntilClosedAndNothingElseAfter) {
  write_file("out.kvx", old_bytes);
  {
    output_file out(path("out.kvx").string(), std::nullopt, output_file::existing::replace,
                    GetParam().kind);
    out.write(new_bytes);
    EXPECT_EQ(read_file("out.kvx"), old_bytes);
    EXPECT_EQ(listing().size(), 1 + GetParam().hidden_entries);
    out.close();
  }
  EXPECT_EQ(read_file("out.kvx"), new_bytes);
  EXPECT_EQ(listing(), std::vector<std::string>{"out.kvx"});
}

TEST_P(AsideOutput, AnUnfinishedOutputLeavesTheOldOneAndNothingElse) {
  write_file("out.kvx", old_bytes);
  {
    output_file out(path("out.kvx").string(), std::nullopt, output_file::existing::replace,
                    GetParam().kind);
    out.write(new_bytes);
  }
  EXPECT_EQ(read_file("out.kvx"), old_bytes);
  EXPECT_EQ(listing(), std::vector<std::string>{"out.kvx"});
}

TEST_P(AsideOutput, ANameTakenWhileWritingIsNotReplacedWhereItMustNotBe) {
  output_file out(path("new.wav").string(), std::nullopt, output_file::existing::keep,
                  GetParam().kind);
  out.write(new_bytes);
  write_file("new.wav", old_bytes);
  try {
    out.close();
    FAIL() << "a taken name was replaced";
  } catch (const failure& error) {
    EXPECT_EQ(error.text, file_error_text(file_error::output_exists, path("new.wav").string()));
  }
  EXPECT_EQ(read_file("new.wav"), old_bytes);
  EXPECT_EQ(listing(), std::vector<std::string>{"new.wav"});
}

TEST_P(AsideOutput, ASignalRemovesTheFileInProgressAndEndsTheProcessByIt) {
  write_file("out.kvx", old_bytes);
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
    EXPECT_EXIT(
        {
          prepare_process_signals();
          output_file out(path("out.kvx").string(), std::nullopt, output_file::existing::replace,
                          GetParam().kind);
          out.write(new_bytes);
          // Sent to the process, as kill does: the signal's own thread takes it.
          ::kill(::getpid(), number);
          ::sleep(10);
          ::_exit(0);
        },
        ::testing::KilledBySignal(number), "");
    EXPECT_EQ(read_file("out.kvx"), old_bytes);
    EXPECT_EQ(listing(), std::vector<std::string>{"out.kvx"}) << number;
  }
}

// The record of files in progress has no fixed size: more outputs at once than any table held,
// each replacing a file, all put in place and nothing hidden left.
TEST_P(AsideOutput, ManyOutputsAtOnceAllTakeTheirNames) {
  constexpr int outputs = 300;
  std::vector<std::unique_ptr<output_file>> open;
  for (int i = 0; i < outputs; ++i) {
    const std::string name = "out" + std::to_string(i) + ".kvx";
    write_file(name, old_bytes);
    open.push_back(std::make_unique<output_file>(path(name).string(), std::nullopt,
                                                 output_file::existing::replace, GetParam().kind));
    open.back()->write(new_bytes);
  }
  EXPECT_EQ(listing().size(), outputs * (1 + GetParam().hidden_entries));
  for (const auto& out : open) {
    out->close();
  }
  open.clear();
  EXPECT_EQ(listing().size(), std::size_t{outputs});
  EXPECT_EQ(read_file("out0.kvx"), new_bytes);
  EXPECT_EQ(read_file("out299.kvx"), new_bytes);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AsideOutput,
                         ::testing::Values(aside_case{{"Unnamed"}, temporary_kind::unnamed, 0},
                                           aside_case{{"Named"}, temporary_kind::named, 1}),
                         test::case_name());

// As nohup leaves it: the program must not end by a signal its caller chose to ignore.
TEST(ProcessSignals, AnIgnoredHangupStaysIgnored) {
  EXPECT_EXIT(
      {
        std::signal(SIGHUP, SIG_IGN);
        prepare_process_signals();
        ::raise(SIGHUP);
        ::_exit(7);
      },
      ::testing::ExitedWithCode(7), "");
}

// A closed standard descriptor is the null device before anything else is opened, so that no
// file the program opens later takes its number.
TEST(StandardDescriptors, AClosedOneIsTheNullDeviceAndNoFileTakesItsNumber) {
  EXPECT_EXIT(
      {
        ::close(STDIN_FILENO);
        ::close(STDERR_FILENO);
        open_missing_standard_descriptors();
        const int opened = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
        const auto null_device = identify_named("/dev/null");
        const bool held = identify(STDIN_FILENO) == null_device &&
                          identify(STDERR_FILENO) == null_device && null_device;
        ::_exit(held && opened > STDERR_FILENO ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

class OutputTarget : public test::temp_dir_test {};

TEST_F(OutputTarget, FollowsAChainOfLinksToWhereItEndsEvenWhereNothingIsYet) {
  std::filesystem::create_directories(path("store"));
  std::filesystem::create_symlink("store/middle", path("first"));
  std::filesystem::create_symlink("last", path("store/middle"));
  EXPECT_EQ(follow_links(path("first").string()), path("store").string() + "/last");
  EXPECT_EQ(follow_links(path("plain").string()), path("plain").string());
  std::filesystem::create_symlink("loop", path("loop"));
  EXPECT_EQ(follow_links(path("loop").string()), std::nullopt);
}

}  // namespace
}  // namespace rondo
