#pragma once

// Runs of the built kvxprep (and RONDO) in a test's own folder, as a user's shell makes them,
// with the messages in UTF-8 whatever the test's own locale.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/platform.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

namespace rondo::test {

class kvxprep_test : public temp_dir_test {
 protected:
  // The console's "\r\n" on Windows reads as the "\n" each message ends in, so that one table
  // of messages serves both systems; the companions' own tests check the line ends themselves.
  // A sanitizer's report fails the run whatever else it checks, even one that looks only for a
  // part of what is printed.
  program_result kvxprep(const std::vector<std::string>& args) const {
    program_result result = run_program(
        KVXPREP_PROGRAM, args,
        {.directory = dir_, .environment = {{"RONDO_ENCODING", "UTF-8"}, {"LC_ALL", "C.UTF-8"}}});
    result.out = lines_of_console(result.out);
    result.err = lines_of_console(result.err);
    EXPECT_EQ(result.err.find("Sanitizer"), std::string::npos) << result.err;
    return result;
  }

  program_result rondo(const std::vector<std::string>& args) const {
    return run_program(RONDO_PROGRAM, args, {dir_});
  }

  // Every file below the folder, by its name relative to it, in byte order.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const tree_entry& entry : entries_below(dir_)) {
      if (!entry.folder) {
        // As UTF-8 on either system: a Windows name is UTF-16, not the code page's bytes.
        names.emplace_back(entry.name.begin(), entry.name.end());
      }
    }
    std::ranges::sort(names);
    return names;
  }
};

}  // namespace rondo::test
