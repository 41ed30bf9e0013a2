#pragma once

// What a folder holds after a run, entry by entry, and the file systems mounted in it for a run.

#ifndef _WIN32
#include <sys/mount.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace rondo::test {

// Every entry below the folder, by its path from there, sorted: a folder as "name/", a symbolic
// link as "name -> target", hidden names included.
inline std::vector<std::string> folder_listing(const std::filesystem::path& folder) {
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    std::string name = entry.path().lexically_relative(folder).string();
    if (entry.is_symlink()) {
      name += " -> " + std::filesystem::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      name += "/";
    }
    entries.push_back(name);
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

// A tmpfs of this size (as mount's "size=" takes it) on the folder, which is made for it; false
// where this process may not mount, as on Windows.
inline bool mount_small_tmpfs(const std::filesystem::path& folder, const std::string& size) {
  std::filesystem::create_directories(folder);
#ifdef _WIN32
  static_cast<void>(size);
  return false;
#else
  return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
#endif
}

// Detaches every file system mounted below the folder, so that it can be removed.
inline void unmount_below(const std::filesystem::path& folder) {
#ifdef _WIN32
  static_cast<void>(folder);
#else
  std::ifstream mounts("/proc/self/mounts");
  const std::string prefix = folder.string() + "/";
  std::vector<std::string> points;
  for (std::string line; std::getline(mounts, line);) {
    std::istringstream fields(line);
    std::string device;
    std::string point;
    if (fields >> device >> point && point.starts_with(prefix)) {
      points.push_back(point);
    }
  }
  for (auto at = points.rbegin(); at != points.rend(); ++at) {
    ::umount2(at->c_str(), MNT_DETACH);
  }
#endif
}

}  // namespace rondo::test
