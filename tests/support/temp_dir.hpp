#pragma once

// A fresh directory for one test, removed with everything in it afterwards.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/file_bytes.hpp"
#include "support/wave_builder.hpp"

namespace rondo::test {

// A new directory in the system's temporary folder, its name starting with prefix; empty when
// none can be made.
inline std::filesystem::path make_temp_dir(const std::string& prefix) {
#ifdef _WIN32
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto candidate =
        std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(random()));
    std::error_code error;
    if (std::filesystem::create_directory(candidate, error)) {
      return candidate;
    }
  }
  return {};
#else
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  return ::mkdtemp(pattern.data()) != nullptr ? std::filesystem::path(pattern)
                                              : std::filesystem::path();
#endif
}

class temp_dir_test : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = make_temp_dir("rondo-test");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir_, ignored);
  }

  // The name is UTF-8, on every system.
  std::filesystem::path path(const std::string& name) const {
    return dir_ / std::u8string(name.begin(), name.end());
  }

  void write_file(const std::string& name, const bytes& content) const {
    std::ofstream out(path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(content.data()),
              static_cast<std::streamsize>(content.size()));
    ASSERT_TRUE(out.good());
  }

  bytes read_file(const std::string& name) const { return read_bytes(path(name)); }

  bool exists(const std::string& name) const {
    return std::filesystem::exists(std::filesystem::symlink_status(path(name)));
  }

  using file_contents = std::vector<std::pair<std::string, std::optional<bytes>>>;

  // Each named file holds exactly its bytes; a file without bytes must not exist.
  void expect_files(const file_contents& files) const {
    for (const auto& [name, content] : files) {
      if (content) {
        EXPECT_EQ(read_file(name), *content) << name;
      } else {
        EXPECT_FALSE(exists(name)) << name << " exists";
      }
    }
  }

  // The hidden files that a program writes aside before an output takes its name: none may be
  // left behind, whatever became of the run.
  std::vector<std::string> temporary_files() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(".") && name.ends_with(".tmp")) {
        found.push_back(name);
      }
    }
    return found;
  }

  std::filesystem::path dir_;
};

}  // namespace rondo::test
