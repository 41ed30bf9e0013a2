#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.hpp"
#include "platform/file_identity.hpp"

namespace rondo {

bool is_directory(const std::string& name);

// An entry directly in a folder, by its own name.
struct folder_entry {
  enum class kind : std::uint8_t {
    file,         // a regular file, or a symbolic link to one
    folder,       // a folder itself, never a symbolic link to one (nor, on Windows, a junction)
    folder_link,  // a symbolic link to a folder (on Windows also a junction): never entered
    not_regular,  // a FIFO, a socket, a device, or a link to one of them
    dangling,     // a symbolic link that leads nowhere (or round in a loop)
  };
  std::string name;
  kind what;
};

// A folder held open while it is read, so that the folders inside it open by their own names
// whatever their depth: by its descriptor on POSIX systems, by its whole name in the form that
// Windows takes literally ("\\?\"), on Windows.
class open_folder {
 public:
  ~open_folder();
  open_folder(const open_folder&) = delete;
  open_folder& operator=(const open_folder&) = delete;

  // The named folder, as any name leads to it; none, with the cause, where it cannot be opened.
  static std::unique_ptr<open_folder> open(const std::string& name, input_cause& cause);
  // A folder found in this one, by its own name, never through a link.
  std::unique_ptr<open_folder> open_inside(const std::string& own, input_cause& cause) const;

  std::optional<file_identity> identity() const;
  // The entries, "." and ".." left out, in no particular order; false, with the cause, where the
  // folder cannot be read to its end.
  bool read(std::vector<folder_entry>& entries, input_cause& cause) const;

  struct state;

 private:
  explicit open_folder(std::unique_ptr<state> held);
  std::unique_ptr<state> state_;
};

// Makes the folder, and the folders above it that are missing. Whether it is there afterwards.
bool make_directories(const std::string& name);

// The folder's name joined to a file name, with one "/" between them.
std::string joined_path(const std::string& directory, const std::string& name);

}  // namespace rondo
