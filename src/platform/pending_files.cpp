#include "platform/pending_files.hpp"

#include <unordered_map>
#include <utility>

namespace rondo {

namespace {

using file_registry = std::unordered_map<const pending_file*, std::function<void()>>;

// Keyed by the recording object, which cannot move. Never destroyed, so that an interrupt
// while the process exits still finds it.
file_registry& registry() {
  static auto* const files = new file_registry;
  return *files;
}

}  // namespace

std::mutex& pending_file::registry_lock() noexcept {
  static auto* const lock = new std::mutex;
  return *lock;
}

pending_file::~pending_file() {
  forget();
}

bool pending_file::on_interrupt(std::function<void()> clean) noexcept {
  try {
    const std::lock_guard guard(registry_lock());
    registry().insert_or_assign(this, std::move(clean));
    return true;
  } catch (...) {
    return false;
  }
}

void pending_file::forget() noexcept {
  const std::lock_guard guard(registry_lock());
  forget_locked();
}

void pending_file::forget_locked() noexcept {
  registry().erase(this);
}

// The lock is never given back: the process ends right after.
void clean_up_pending_files() noexcept {
  pending_file::registry_lock().lock();
  for (const auto& [file, clean] : registry()) {
    clean();
  }
}

}  // namespace rondo
