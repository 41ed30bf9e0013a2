#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <string>

namespace rondo {

// The digits of a number in the given base, lower case, without prefix or leading zeros.
inline std::string number_text(std::uint64_t value, int base = 10) {
  std::array<char, 64> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value, base).ptr;
  return std::string(digits.data(), end);
}

}  // namespace rondo
