#pragma once

// Runs of the built kvxprep (and RONDO) in a test's own folder, as a user's shell makes them,
// with the messages in UTF-8 whatever the test's own locale.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

namespace rondo::test {

inline std::string utf8(std::u8string_view text) {
  return std::string(text.begin(), text.end());
}

class kvxprep_test : public temp_dir_test {
 protected:
  // A sanitizer's report fails the run whatever else it checks, even one that looks only for a
  // part of what is printed.
  program_result kvxprep(const std::vector<std::string>& args) const {
    program_result result =
        run_program(KVXPREP_PROGRAM, args,
                    {dir_, RLIM_INFINITY, {{"RONDO_ENCODING", "UTF-8"}, {"LC_ALL", "C.UTF-8"}}});
    EXPECT_EQ(result.err.find("Sanitizer"), std::string::npos) << result.err;
    return result;
  }

  program_result rondo(const std::vector<std::string>& args) const {
    return run_program(RONDO_PROGRAM, args, {dir_});
  }

  // Every file below the folder, by its name relative to it, in byte order.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
      if (!entry.is_directory()) {
        names.push_back(std::filesystem::relative(entry.path(), dir_).string());
      }
    }
    std::ranges::sort(names);
    return names;
  }
};

}  // namespace rondo::test
