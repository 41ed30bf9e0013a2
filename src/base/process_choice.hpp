#pragma once

#include <atomic>

namespace rondo {

// A choice that every thread of the process reads (the message language, the encoding, how
// names come), made by a scope for as long as it lives; the scope puts back the choice before
// it, so that a program run inside a test leaves the process as it found it.
template <typename Value>
class process_choice_scope {
 public:
  process_choice_scope(std::atomic<Value>& choice, Value chosen)
      : choice_(choice), before_(choice.exchange(chosen, std::memory_order_relaxed)) {}
  ~process_choice_scope() { choice_.store(before_, std::memory_order_relaxed); }
  process_choice_scope(const process_choice_scope&) = delete;
  process_choice_scope& operator=(const process_choice_scope&) = delete;

 private:
  std::atomic<Value>& choice_;
  Value before_;
};

}  // namespace rondo
