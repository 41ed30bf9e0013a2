#include "platform/folder_inputs.hpp"

#include <algorithm>
#include <utility>

#include "platform/directory.hpp"
#include "platform/directory_tree.hpp"
#include "platform/path_text.hpp"

namespace rondo {

namespace {

using kind = command_input::kind;

// The kind of what a walk found, for a name it takes.
kind input_kind_of(folder_entry::kind what) {
  switch (what) {
    case folder_entry::kind::not_regular:
      return kind::not_regular;
    case folder_entry::kind::dangling:
      return kind::dangling;
    case folder_entry::kind::folder:
      return kind::unreadable_folder;
    case folder_entry::kind::file:
    case folder_entry::kind::folder_link:
      break;
  }
  return kind::file;
}

// How many files in the folders below would be taken, for a folder that holds none itself.
std::size_t taken_below(const std::string& folder, const std::vector<file_identity>& not_entered,
                        const std::function<bool(std::string_view)>& taken) {
  const std::vector<found_entry> found = walk_folder(folder, true, not_entered);
  return static_cast<std::size_t>(std::ranges::count_if(found, [&](const found_entry& entry) {
    return entry.what == folder_entry::kind::file && taken(entry.relative);
  }));
}

}  // namespace

command_inputs inputs_of_command(const std::vector<std::string>& names, bool recursive,
                                 const std::vector<file_identity>& not_entered,
                                 const std::function<bool(std::string_view)>& taken) {
  command_inputs result;
  for (const std::string& name : names) {
    if (!is_directory(name)) {
      result.inputs.push_back({name, std::string(own_name_of(name))});
      continue;
    }
    bool any_file = false;
    bool unreadable = false;
    for (found_entry& entry : walk_folder(name, recursive, not_entered)) {
      const kind what = input_kind_of(entry.what);
      if (what == kind::unreadable_folder) {
        unreadable = true;
        const std::string folder =
            entry.relative.empty() ? name : joined_path(name, entry.relative);
        result.inputs.push_back({folder, std::move(entry.relative), what, entry.cause});
      } else if (!taken(entry.relative)) {
        result.not_taken += what == kind::file ? 1 : 0;
      } else {
        any_file = any_file || what == kind::file;
        result.inputs.push_back(
            {joined_path(name, entry.relative), std::move(entry.relative), what});
      }
    }
    if (!any_file && !unreadable) {
      result.inputs.push_back({.name = name,
                               .placed = std::string(own_name_of(name)),
                               .what = kind::empty_folder,
                               .below = recursive ? 0 : taken_below(name, not_entered, taken)});
    }
  }
  return result;
}

}  // namespace rondo
