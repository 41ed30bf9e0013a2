// Runs the built programs the way a user does and checks every byte they leave: standard
// output, standard error, the exit status and the files on disk. The tables of cases stand
// beside the program they are about.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/program_case.hpp"
#include "support/program_runs.hpp"
#include "support/run_program.hpp"
#include "support/sjis_oracle.hpp"
#include "support/temp_dir.hpp"

namespace rondo::test {

TEST_P(ProgramRun, LeavesExactlyWhatItShould) {
  const program_case& c = GetParam();
  for (const auto& [name, content] : c.files) {
    std::filesystem::create_directories(path(name).parent_path());
    write_file(name, content);
  }
  if (c.setup) {
    c.setup(dir_);
  }
  const message_settings& messages = c.messages;
  const program_result result =
      run_program(c.program, c.args,
                  {dir_,
                   c.file_size_limit,
                   {{"LC_ALL", messages.locale}, {"RONDO_ENCODING", messages.variable}}});
  // RONDO prints its banner on every run.
  const std::u8string banner_first(c.program == RONDO_PROGRAM ? banner_text : u8"");
  EXPECT_EQ(result.out, encoded(banner_first + c.out, messages.utf8));
  EXPECT_EQ(result.err, encoded(messages.err, messages.utf8));
  EXPECT_EQ(result.exit_status, c.status);
  expect_files(c.after);
}

}  // namespace rondo::test
