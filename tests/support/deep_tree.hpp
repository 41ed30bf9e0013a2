#pragma once

// A tree deeper than a name the system takes in one call can reach (PATH_MAX), made one folder
// at a time, each inside the one before by its descriptor.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_program.hpp"
#include "support/wave_builder.hpp"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#endif

namespace rondo::test {

inline constexpr std::size_t deep_tree_depth = 3000;

// The name of folder `depth` of the tree below `top`: "top/d0000/d0001/…".
inline std::string deep_tree_name(const std::string& top, std::size_t depth) {
  std::string name = top;
  for (std::size_t level = 0; level < depth; ++level) {
    std::string part = std::to_string(level);
    name += "/d" + std::string(4 - std::min<std::size_t>(part.size(), 4), '0') + part;
  }
  return name;
}

// Makes `top` in `dir` and deep_tree_depth folders inside it, the file in the deepest one.
inline void make_deep_tree(const std::filesystem::path& dir, const std::string& top,
                           const std::string& file, const bytes& content) {
#ifdef _WIN32
  static_cast<void>(dir);
  static_cast<void>(top);
  static_cast<void>(file);
  static_cast<void>(content);
  GTEST_SKIP() << "Windows names end at 32,767 UTF-16 units, however they are opened";
#else
  std::filesystem::create_directory(dir / top);
  int folder = ::open((dir / top).c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  const std::string deepest = deep_tree_name("", deep_tree_depth);
  for (std::size_t start = 1; start < deepest.size();) {
    const std::size_t end = std::min(deepest.find('/', start), deepest.size());
    const std::string part = deepest.substr(start, end - start);
    start = end + 1;
    ASSERT_EQ(::mkdirat(folder, part.c_str(), 0755), 0);
    const int inside = ::openat(folder, part.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(folder);
    ASSERT_GE(inside, 0);
    folder = inside;
  }
  const int out = ::openat(folder, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::close(folder);
  ASSERT_GE(out, 0);
  ASSERT_EQ(::write(out, content.data(), content.size()), static_cast<ssize_t>(content.size()));
  ::close(out);
  ASSERT_GT(deepest.size() + top.size(), static_cast<std::size_t>(PATH_MAX));
#endif
}

// Removes the tree again: std::filesystem follows it by whole names, which end at PATH_MAX,
// where rm walks it by descriptors.
inline void remove_deep_tree(const std::filesystem::path& dir, const std::string& top) {
#ifndef _WIN32
  const program_result removed = run_program("/bin/rm", {"-rf", top}, {.directory = dir});
  EXPECT_EQ(removed.exit_status, 0) << removed.err;
#else
  static_cast<void>(dir);
  static_cast<void>(top);
#endif
}

}  // namespace rondo::test
