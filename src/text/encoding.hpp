#pragma once

#include <cstdint>

#include "base/process_choice.hpp"

namespace rondo {

// The two encodings a message can be printed in. File names are never converted: they go out
// as the bytes they are in either.
enum class encoding : std::uint8_t { shift_jis, utf8 };

// The encoding in which every message of this process is printed; Shift_JIS until a program
// chooses otherwise.
encoding message_encoding();

// Chooses the message encoding for as long as it lives.
class message_encoding_scope : public process_choice_scope<encoding> {
 public:
  explicit message_encoding_scope(encoding chosen);
};

}  // namespace rondo
