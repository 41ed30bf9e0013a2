// Runs the built programs the way a user does and checks every byte they leave: standard
// output, standard error, the exit status and the files on disk. The tables of cases stand
// beside the program they are about.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/folder_state.hpp"
#include "support/platform.hpp"
#include "support/program_case.hpp"
#include "support/program_runs.hpp"
#include "support/run_program.hpp"
#include "support/sjis_oracle.hpp"
#include "support/temp_dir.hpp"
#include "text/encoding_rule.hpp"

namespace rondo::test {

TEST_P(ProgramRun, LeavesExactlyWhatItShould) {
  const program_case& c = GetParam();
  for (const auto& [name, content] : c.files) {
    std::filesystem::create_directories(path(name).parent_path());
    write_file(name, content);
  }
  if (c.file_size_limit != no_file_size_limit) {
    need(missing::file_size_limit);
  }
  need(unmade_conditions(c.how));
#ifndef _WIN32
  if (c.how.unprivileged && unprivileged_user() && !others_may_enter(dir_.parent_path())) {
    GTEST_SKIP() << "the user nobody cannot enter the folder of the test " << dir_.parent_path()
                 << ": set TMPDIR to a folder that every user may enter";
  }
#endif
  // Where a UTF-8 locale alone chooses UTF-8: Windows has no locale codeset to follow.
  if (c.messages.utf8 && c.messages.locale != "C" &&
      encoding_named(c.messages.variable.value_or("")) != encoding::utf8) {
    need(missing::locale_codesets);
  }
  if (c.setup && !IsSkipped()) {
    c.setup(dir_);
  }
  if (IsSkipped()) {
    return;
  }
  const message_settings& messages = c.messages;
  const program_result result = run_program(c.program, c.args,
                                            {dir_,
                                             c.file_size_limit,
                                             {{"LC_ALL", messages.locale},
                                              {"RONDO_ENCODING", messages.variable},
                                              {"RONDO_LANG", messages.language}},
                                             c.how});
  release_held_files();
  // RONDO prints its banner on every run; but nothing reaches a closed pipe, and a run ended by
  // a signal takes the messages still in its buffer with it.
  const bool heard = !c.how.closed_stdout && c.how.interrupt == 0;
  const std::u8string banner_first(heard && c.program == RONDO_PROGRAM ? banner_text : u8"");
  EXPECT_EQ(result.out, console_text(encoded(banner_first + c.out, messages.utf8)));
  EXPECT_EQ(result.err, console_text(encoded(messages.err, messages.utf8)));
  EXPECT_EQ(result.exit_status, c.status);
  expect_files(c.after);
  EXPECT_EQ(temporary_files(), std::vector<std::string>{});
  if (c.folder) {
    EXPECT_EQ(folder_listing(dir_), *c.folder);
  }
  if (c.verify) {
    c.verify(dir_);
  }
}

}  // namespace rondo::test
