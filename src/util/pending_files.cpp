#include "util/pending_files.hpp"

#include <limits.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>

namespace rondo {

namespace {

enum slot_state : int { free_slot, claimed_slot, changing_slot, armed_slot, cleaning_slot };
enum class slot_action : int { remove, empty };

struct slot {
  std::atomic<int> state{free_slot};
  slot_action action = slot_action::remove;
  int descriptor = -1;
  std::array<char, PATH_MAX> path{};
};

static_assert(std::atomic<int>::is_always_lock_free);

// Outputs written at the same time by one process; more than this are written without the
// protection (and said to be by remove_on_signal).
constexpr std::size_t slot_count = 64;
std::array<slot, slot_count> slots;

// A handler has taken the slot and the process is about to end by its signal: this thread
// must not touch the file any more, and only waits for the end.
[[noreturn]] void wait_for_the_end() noexcept {
  for (;;) {
    ::pause();
  }
}

// Takes the slot from claimed or armed into changing, so that the handler leaves it alone.
void begin_change(slot& s) noexcept {
  int expected = claimed_slot;
  while (!s.state.compare_exchange_weak(expected, changing_slot, std::memory_order_acquire)) {
    if (expected == cleaning_slot) {
      wait_for_the_end();
    }
    if (expected != armed_slot && expected != claimed_slot) {
      expected = claimed_slot;
    }
  }
}

}  // namespace

pending_file::pending_file() noexcept {
  for (std::size_t i = 0; i < slot_count; ++i) {
    int expected = free_slot;
    if (slots[i].state.compare_exchange_strong(expected, claimed_slot, std::memory_order_acquire)) {
      slot_ = static_cast<int>(i);
      return;
    }
  }
}

pending_file::~pending_file() {
  if (slot_ >= 0) {
    slot& s = slots[static_cast<std::size_t>(slot_)];
    begin_change(s);
    s.state.store(free_slot, std::memory_order_release);
  }
}

bool pending_file::remove_on_signal(std::string_view path) noexcept {
  if (slot_ < 0 || path.size() >= PATH_MAX) {
    return false;
  }
  slot& s = slots[static_cast<std::size_t>(slot_)];
  begin_change(s);
  std::memcpy(s.path.data(), path.data(), path.size());
  s.path[path.size()] = '\0';
  s.action = slot_action::remove;
  s.state.store(armed_slot, std::memory_order_release);
  return true;
}

void pending_file::empty_on_signal(int descriptor) noexcept {
  if (slot_ < 0) {
    return;
  }
  slot& s = slots[static_cast<std::size_t>(slot_)];
  begin_change(s);
  s.descriptor = descriptor;
  s.action = slot_action::empty;
  s.state.store(armed_slot, std::memory_order_release);
}

void pending_file::forget() noexcept {
  if (slot_ >= 0) {
    slot& s = slots[static_cast<std::size_t>(slot_)];
    begin_change(s);
    s.state.store(claimed_slot, std::memory_order_release);
  }
}

// A slot once taken for cleaning is never given back: the process ends right after.
void clean_up_pending_files() noexcept {
  for (slot& s : slots) {
    int expected = armed_slot;
    if (!s.state.compare_exchange_strong(expected, cleaning_slot, std::memory_order_acquire)) {
      continue;
    }
    if (s.action == slot_action::remove) {
      ::unlink(s.path.data());
    } else {
      // A failure has no one left to hear of it; the result is kept only because the
      // fortified C library will not let it be dropped.
      [[maybe_unused]] const int status = ::ftruncate(s.descriptor, 0);
    }
  }
}

}  // namespace rondo
