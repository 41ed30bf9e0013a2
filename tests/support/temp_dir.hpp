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

#ifdef _WIN32
#include <windows.h>
#endif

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

// Every entry below the folder, by its name relative to it ("/" between folders), and whether
// it is a folder. Read letter for letter: on Windows through the "\\\\?\\" form of each name
// with FindFirstFileW, since the C library's folder reading (and std::filesystem's through it)
// applies Windows' rules, which read a folder "sub." as "sub" and "con" as the console.
struct tree_entry {
  std::u8string name;
  bool folder;
};
inline std::vector<tree_entry> entries_below(const std::filesystem::path& top) {
  std::vector<tree_entry> entries;
#ifdef _WIN32
  std::vector<std::pair<std::wstring, std::u8string>> folders{
      {L"\\\\?\\" + std::filesystem::absolute(top).make_preferred().wstring(), u8""}};
  while (!folders.empty()) {
    const auto [whole, relative] = folders.back();
    folders.pop_back();
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((whole + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
      continue;
    }
    do {
      const std::wstring own = found.cFileName;
      if (own == L"." || own == L"..") {
        continue;
      }
      const std::u8string name =
          (relative.empty() ? u8"" : relative + u8"/") + std::filesystem::path(own).u8string();
      const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      entries.push_back({name, folder});
      if (folder && (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        folders.emplace_back(whole + L"\\" + own, name);
      }
    } while (::FindNextFileW(search, &found) != 0);
    ::FindClose(search);
  }
#else
  for (const auto& entry : std::filesystem::recursive_directory_iterator(top)) {
    entries.push_back(
        {entry.path().lexically_relative(top).generic_u8string(), entry.is_directory()});
  }
#endif
  return entries;
}

// Removes what entries_below finds, deepest first, by the same letter-for-letter names.
inline void remove_below(const std::filesystem::path& top) {
#ifdef _WIN32
  std::vector<tree_entry> entries = entries_below(top);
  const std::wstring whole = L"\\\\?\\" + std::filesystem::absolute(top).make_preferred().wstring();
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    const std::wstring name =
        whole + L"\\" + std::filesystem::path(entry->name).make_preferred().wstring();
    ::SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (entry->folder) {
      ::RemoveDirectoryW(name.c_str());
    } else {
      ::DeleteFileW(name.c_str());
    }
  }
#else
  static_cast<void>(top);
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
    remove_below(dir_);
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
    for (const tree_entry& entry : entries_below(dir_)) {
      const std::u8string own = std::filesystem::path(entry.name).filename().u8string();
      const std::string name(own.begin(), own.end());
      if (name.starts_with(".") && name.ends_with(".tmp")) {
        found.push_back(name);
      }
    }
    return found;
  }

  std::filesystem::path dir_;
};

}  // namespace rondo::test
