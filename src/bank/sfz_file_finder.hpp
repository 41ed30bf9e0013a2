#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/directory.hpp"

namespace rondo {

// Finds the files an SFZ text names. SFZ libraries are made on Windows and macOS, whose file
// systems ignore case: a name is taken as written where it stands, and otherwise matched
// without regard to case within its folder, folder by folder. Each folder is listed once.
class sfz_file_finder {
 public:
  // The file that `written` names ("\" read as "/") from the folder `base`, or from the root
  // or a drive when it starts there; none when no file answers to it. ".." goes up as written.
  std::optional<std::string> find(const std::string& base, std::string_view written);

 private:
  // The entry of the folder that stands for `part`: the exact name, else the first of the
  // names in any case, in byte order, so that the choice is the same on every run.
  std::optional<std::string> entry_for(const std::string& folder, std::string_view part,
                                       bool want_file);

  struct listing {
    std::vector<folder_entry> entries;  // in byte order of their names
    // Each name in lower case, to the entries that have it in any case, in the order above.
    std::multimap<std::string, std::size_t> by_letters;
  };
  const listing& listing_of(const std::string& folder);

  std::map<std::string, listing, std::less<>> listings_;
};

}  // namespace rondo
