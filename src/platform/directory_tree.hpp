#pragma once

#include <string>
#include <vector>

#include "base/failure.hpp"
#include "platform/directory.hpp"
#include "platform/file_identity.hpp"

namespace rondo {

// What a walk through a folder found, by its name relative to the folder (joined as joined_path
// joins names): a file, an entry that is no file to read (a FIFO, a socket, a device, a link that
// leads nowhere), or a folder that cannot be read, with its cause ("" for the folder itself).
struct found_entry {
  std::string relative;
  folder_entry::kind what;  // folder only for one that cannot be read
  input_cause cause = input_cause::read_failed;

  friend bool operator==(const found_entry&, const found_entry&) = default;
};

// The entries of the folder, or with `recursive` of the folders below it too, at any depth, in
// byte order of their names (a folder that cannot be read stands where its entries would).
// Symbolic links to folders are not followed; a folder named in `not_entered` (by identity) is
// not entered, nor one met a second time (a folder mounted inside itself). Each folder is opened
// inside the one that holds it, so no length of name limits the depth; the folders still to read
// are kept in a list of their own, so that no depth can exhaust the stack, and at most a few
// dozen are held open at once: the memory grows with the names the tree holds.
std::vector<found_entry> walk_folder(const std::string& name, bool recursive,
                                     const std::vector<file_identity>& not_entered);

}  // namespace rondo
