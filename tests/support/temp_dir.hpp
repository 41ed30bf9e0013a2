#pragma once

// A fresh directory for one test, removed with everything in it afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/wave_builder.hpp"

namespace rondo::test {

class temp_dir_test : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "rondo-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir_, ignored);
  }

  std::filesystem::path path(const std::string& name) const { return dir_ / name; }

  void write_file(const std::string& name, const bytes& content) const {
    std::ofstream out(path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(content.data()),
              static_cast<std::streamsize>(content.size()));
    ASSERT_TRUE(out.good());
  }

  bytes read_file(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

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

  std::filesystem::path dir_;
};

}  // namespace rondo::test
