#pragma once

#include <string_view>

namespace rondo {

// The files a process has made but not yet put in place, so that a signal can remove them. A
// fixed table of slots, each owned by one output at a time, so that several outputs written at
// once from several threads and a handler running in any thread never meet in the middle of a
// change. Everything here is async-signal-safe except where said.
class pending_file {
 public:
  // Claims a free slot; an object without one (the table is full) records nothing.
  pending_file() noexcept;
  ~pending_file();
  pending_file(const pending_file&) = delete;
  pending_file& operator=(const pending_file&) = delete;

  bool claimed() const noexcept { return slot_ >= 0; }
  // What a signal is to do from now on: remove the file of this name (false when the name does
  // not fit, or no slot was free), or empty the file open as this descriptor.
  bool remove_on_signal(std::string_view path) noexcept;
  void empty_on_signal(int descriptor) noexcept;
  // Nothing any more; the slot stays claimed.
  void forget() noexcept;

 private:
  int slot_ = -1;
};

// Removes or empties every file recorded: the one job of a handler before the process ends.
void clean_up_pending_files() noexcept;

}  // namespace rondo
