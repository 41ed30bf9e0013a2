#pragma once

#include <functional>
#include <mutex>

namespace rondo {

// Cleans every file recorded and keeps the registry locked: the one job of an interrupt before
// the process ends.
void clean_up_pending_files() noexcept;

// The files a process has made but not yet put in place, so that an interrupt can remove them:
// a registry of any size under one lock. The interrupt is taken by an ordinary thread (a
// signal thread on POSIX systems, the console's handler thread on Windows), which takes the lock
// for good and cleans every file recorded: a change made under the lock (a file recorded, put in
// place, forgotten) is either whole or not begun when the cleaning starts, and any later one
// waits for the process to end.
class pending_file {
 public:
  pending_file() = default;
  ~pending_file();
  pending_file(const pending_file&) = delete;
  pending_file& operator=(const pending_file&) = delete;

  // What the interrupt is to do with this file from now on, in place of what it was to do
  // before. False, and nothing recorded, when memory runs out.
  bool on_interrupt(std::function<void()> clean) noexcept;
  // Nothing any more.
  void forget() noexcept;
  // Runs step under the lock and then forgets the file: for the step that puts a file in place
  // or closes the descriptor that the cleaning would use.
  template <typename Step>
  decltype(auto) settle(Step&& step) {
    const std::lock_guard guard(registry_lock());
    struct forgetting {
      pending_file& file;
      ~forgetting() { file.forget_locked(); }
    } last{*this};
    return step();
  }
  // Runs step under the lock, for a change the cleaning must not meet half-way.
  template <typename Step>
  decltype(auto) guarded(Step&& step) {
    const std::lock_guard guard(registry_lock());
    return step();
  }

 private:
  friend void clean_up_pending_files() noexcept;
  static std::mutex& registry_lock() noexcept;
  void forget_locked() noexcept;
};

}  // namespace rondo
