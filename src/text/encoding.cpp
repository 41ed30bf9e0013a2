#include "text/encoding.hpp"

#include <atomic>

namespace rondo {

namespace {

std::atomic<encoding> chosen_encoding{encoding::shift_jis};

}  // namespace

encoding message_encoding() {
  return chosen_encoding.load(std::memory_order_relaxed);
}

message_encoding_scope::message_encoding_scope(encoding chosen)
    : process_choice_scope(chosen_encoding, chosen) {}

}  // namespace rondo
