#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rondo {

bool is_directory(const std::string& name);

// The regular files directly in the folder (not in its subfolders), by name in byte order, each
// as the folder's name joined to its own.
std::vector<std::string> files_in_directory(const std::string& name);

// An entry directly in a folder, by its own name.
struct folder_entry {
  enum class kind : std::uint8_t {
    file,    // a regular file, or a symbolic link to one
    folder,  // a folder itself, never a symbolic link to one (nor, on Windows, a junction)
    other,   // anything else: a device, a link to a folder, a link that leads nowhere
  };
  std::string name;
  kind what;
};

// The entries of the folder, "." and ".." left out, in no particular order; none for a folder
// that cannot be read.
std::vector<folder_entry> folder_entries(const std::string& name);

// Makes the folder, and the folders above it that are missing. Whether it is there afterwards.
bool make_directories(const std::string& name);

// The folder's name joined to a file name, with one "/" between them.
std::string joined_path(const std::string& directory, const std::string& name);

}  // namespace rondo
