#pragma once

#include <cstdint>

namespace rondo {

// The two encodings a message can be printed in. File names are never converted: they go out
// as the bytes they are in either.
enum class encoding : std::uint8_t { shift_jis, utf8 };

// The encoding in which every message of this process is printed; Shift_JIS until a program
// chooses otherwise.
encoding message_encoding();

// Chooses the message encoding for as long as it lives, and puts back the one before it, so
// that a program run inside a test leaves the process as it found it.
class message_encoding_scope {
 public:
  explicit message_encoding_scope(encoding chosen);
  ~message_encoding_scope();
  message_encoding_scope(const message_encoding_scope&) = delete;
  message_encoding_scope& operator=(const message_encoding_scope&) = delete;

 private:
  encoding before_;
};

}  // namespace rondo
