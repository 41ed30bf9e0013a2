/*
 * Wraps std::filesystem through its error_code overloads, so that a file system error becomes
 * false or a shorter list instead of an exception.
 */
#include "util/directory.hpp"

#include <filesystem>
#include <system_error>

namespace rondo {

bool is_directory(const std::string& name) {
  std::error_code error;
  return std::filesystem::is_directory(name, error);
}

std::vector<folder_entry> folder_entries(const std::string& name) {
  std::vector<folder_entry> entries;
  std::error_code error;
  // An error while reading on ends the loop, and the entries gathered so far are returned.
  for (std::filesystem::directory_iterator it(name, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code ignored;
    // The link test comes first because is_directory follows links and would report a linked
    // folder as a folder.
    const folder_entry::kind what =
        it->is_symlink(ignored)
            ? (it->is_regular_file(ignored) ? folder_entry::kind::file : folder_entry::kind::other)
        : it->is_directory(ignored)    ? folder_entry::kind::folder
        : it->is_regular_file(ignored) ? folder_entry::kind::file
                                       : folder_entry::kind::other;
    entries.push_back({it->path().filename().string(), what});
  }
  return entries;
}

bool make_directories(const std::string& name) {
  std::error_code error;
  std::filesystem::create_directories(name, error);
  // Judged by the outcome, so a folder that was already there counts as success.
  return is_directory(name);
}

std::string joined_path(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory.back() == '/') {
    return directory + name;
  }
  return directory + "/" + name;
}

}  // namespace rondo
