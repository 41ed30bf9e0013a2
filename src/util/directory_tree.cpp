#include "util/directory_tree.hpp"

#include <algorithm>
#include <set>
#include <utility>

#include "util/directory.hpp"

namespace rondo {

std::vector<std::string> files_below_directory(const std::string& name,
                                               const std::vector<file_identity>& not_entered) {
  std::set<file_identity> entered;
  // Whether a folder below is to be read: it can be told apart from every other, and is none of
  // those left out or already read. The folder named is read whatever it is.
  const auto enters = [&](const std::string& folder) {
    const std::optional<file_identity> identity = identify_named(folder);
    if (!identity || std::ranges::find(not_entered, *identity) != not_entered.end()) {
      return false;
    }
    return entered.insert(*identity).second;
  };
  if (const std::optional<file_identity> top = identify_named(name)) {
    entered.insert(*top);
  }
  std::vector<std::string> files;
  std::vector<std::string> folders{std::string()};  // relative to `name`: "" is the folder itself
  while (!folders.empty()) {
    const std::string relative = std::move(folders.back());
    folders.pop_back();
    for (folder_entry& entry :
         folder_entries(relative.empty() ? name : joined_path(name, relative))) {
      std::string below =
          relative.empty() ? std::move(entry.name) : joined_path(relative, entry.name);
      if (entry.what == folder_entry::kind::file) {
        files.push_back(std::move(below));
      } else if (entry.what == folder_entry::kind::folder && enters(joined_path(name, below))) {
        folders.push_back(std::move(below));
      }
    }
  }
  std::ranges::sort(files);
  return files;
}

}  // namespace rondo
