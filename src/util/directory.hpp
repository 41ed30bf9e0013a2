#pragma once

#include <string>
#include <vector>

namespace rondo {

bool is_directory(const std::string& name);

// The regular files directly in the folder (not in its subfolders), by name in byte order, each
// as the folder's name joined to its own.
std::vector<std::string> files_in_directory(const std::string& name);

// The folder's name joined to a file name, with one "/" between them.
std::string joined_path(const std::string& directory, const std::string& name);

}  // namespace rondo
