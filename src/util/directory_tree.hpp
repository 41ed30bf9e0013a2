#pragma once

#include <string>
#include <vector>

#include "util/file_identity.hpp"

namespace rondo {

// The regular files in the folder and in the folders below it, at any depth, each by its name
// relative to the folder (joined as joined_path joins names), in byte order of those names.
// Symbolic links to folders are not followed; a folder named in `not_entered` (by identity) is
// not entered, nor one met a second time (a folder mounted inside itself). The folders still
// to read are kept in a list of their own, so that no depth of tree can exhaust the stack: the
// memory grows with the names the tree holds.
std::vector<std::string> files_below_directory(const std::string& name,
                                               const std::vector<file_identity>& not_entered);

}  // namespace rondo
