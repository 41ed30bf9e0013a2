#include "util/directory.hpp"

#include <algorithm>

namespace rondo {

// One rule on every system: what folder_entries takes for a file (a regular file, or a link
// to one) is what a folder holds for its files.
std::vector<std::string> files_in_directory(const std::string& name) {
  std::vector<std::string> files;
  for (const folder_entry& entry : folder_entries(name)) {
    if (entry.what == folder_entry::kind::file) {
      files.push_back(joined_path(name, entry.name));
    }
  }
  std::ranges::sort(files);
  return files;
}

}  // namespace rondo
