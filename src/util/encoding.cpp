/*
 * Keeps one process-wide encoding in an atomic that the scopes swap and restore.
 */
#include "util/encoding.hpp"

#include <atomic>

namespace rondo {

namespace {

std::atomic<encoding> chosen_encoding{encoding::shift_jis};

}  // namespace

encoding message_encoding() {
  return chosen_encoding.load(std::memory_order_relaxed);
}

// Nested scopes must end in reverse order, or an outdated value is put back.
message_encoding_scope::message_encoding_scope(encoding chosen)
    : before_(chosen_encoding.exchange(chosen, std::memory_order_relaxed)) {}

message_encoding_scope::~message_encoding_scope() {
  chosen_encoding.store(before_, std::memory_order_relaxed);
}

}  // namespace rondo
