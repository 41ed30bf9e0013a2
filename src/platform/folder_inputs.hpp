#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.hpp"
#include "platform/file_identity.hpp"

namespace rondo {

// One thing the names of a command line stand for, where a folder stands for the files in it
// (with `recursive` for those of its whole tree) whose own names a program takes.
struct command_input {
  enum class kind : std::uint8_t {
    file,               // a name of the command line that is no folder, or a file found
    not_regular,        // found by its name, but a FIFO, a socket or a device
    dangling,           // found by its name, but a symbolic link that leads nowhere
    unreadable_folder,  // a folder of the command line, or one below it, that cannot be read
    empty_folder,       // a folder of the command line in which no file is taken
  };
  std::string name;    // as given, or the folder's name joined to the name found in it
  std::string placed;  // for what is found, the name below the folder; else the own name
  kind what = kind::file;
  input_cause cause = input_cause::read_failed;  // of an unreadable folder
  // Of an empty folder read without `recursive`: how many files its subfolders hold that
  // would be taken.
  std::size_t below = 0;

  friend bool operator==(const command_input&, const command_input&) = default;
};

struct command_inputs {
  std::vector<command_input> inputs;  // in the order of the command line, each folder's in
                                      // byte order of the names found
  std::size_t not_taken = 0;          // files found whose names are not taken
};

// What the names stand for. `taken` decides by a file's name relative to its folder; a folder
// in `not_entered` (by identity) is not entered below the folder named, nor is a link to a
// folder.
command_inputs inputs_of_command(const std::vector<std::string>& names, bool recursive,
                                 const std::vector<file_identity>& not_entered,
                                 const std::function<bool(std::string_view)>& taken);

}  // namespace rondo
