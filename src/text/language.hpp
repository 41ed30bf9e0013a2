#pragma once

#include <cstdint>

#include "base/process_choice.hpp"

namespace rondo {

// The two languages a message is written in.
enum class language : std::uint8_t { japanese, english };

// The language in which every message of this process is printed; Japanese until a program
// chooses otherwise.
language message_language();

// Chooses the message language for as long as it lives.
class message_language_scope : public process_choice_scope<language> {
 public:
  explicit message_language_scope(language chosen);
};

}  // namespace rondo
