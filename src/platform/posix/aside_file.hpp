#pragma once

#include <sys/types.h>

#include <string>

#include "platform/pending_files.hpp"
#include "platform/temporary_kind.hpp"

namespace rondo {

// A new file written in the folder of its target and put at the target only once complete.
// Its calls report failures by their result, with errno set.
class aside_file {
 public:
  explicit aside_file(std::string target);
  ~aside_file();
  aside_file(const aside_file&) = delete;
  aside_file& operator=(const aside_file&) = delete;

  // Makes the file; unnamed falls back to named where the file system refuses unnamed files.
  bool create(temporary_kind kind);
  int descriptor() const noexcept { return descriptor_; }

  enum class placing { placed, name_taken, failed };
  // Closes the file and puts it at the target: over whatever is there, or, unless replace,
  // only where the name is free (name_taken otherwise, and nothing is left).
  placing place(bool replace);

 private:
  bool next_hidden_name();
  bool name_open_file(const std::string& name) const noexcept;
  bool open_hidden() noexcept;
  bool link_hidden() noexcept;
  bool take_hidden_name(bool (aside_file::*make)() noexcept);
  bool close_descriptor() noexcept;
  void remove_hidden() noexcept;

  std::string target_;
  std::string folder_;
  std::string hidden_;  // the hidden name while a file has it
  int descriptor_ = -1;
  pending_file pending_;
};

}  // namespace rondo
