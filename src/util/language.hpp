#pragma once

#include <cstdint>

namespace rondo {

// The two languages a message is written in.
enum class language : std::uint8_t { japanese, english };

// The language in which every message of this process is printed; Japanese until a program
// chooses otherwise.
language message_language();

// Chooses the message language for as long as it lives, and puts back the one before it, so
// that a program run inside a test leaves the process as it found it.
class message_language_scope {
 public:
  explicit message_language_scope(language chosen);
  ~message_language_scope();
  message_language_scope(const message_language_scope&) = delete;
  message_language_scope& operator=(const message_language_scope&) = delete;

 private:
  language before_;
};

}  // namespace rondo
