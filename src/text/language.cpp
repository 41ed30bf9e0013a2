#include "text/language.hpp"

#include <atomic>

namespace rondo {

namespace {

std::atomic<language> chosen_language{language::japanese};

}  // namespace

language message_language() {
  return chosen_language.load(std::memory_order_relaxed);
}

message_language_scope::message_language_scope(language chosen)
    : process_choice_scope(chosen_language, chosen) {}

}  // namespace rondo
