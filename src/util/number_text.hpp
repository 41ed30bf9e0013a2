#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <string>

namespace rondo {

// The digits of a number in the given base, lower case, without prefix, padded with zeros to
// at least min_digits.
inline std::string number_text(std::uint64_t value, int base = 10, std::size_t min_digits = 1) {
  std::array<char, 64> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value, base).ptr;
  std::string text(digits.data(), end);
  if (text.size() < min_digits) {
    text.insert(0, min_digits - text.size(), '0');
  }
  return text;
}

}  // namespace rondo
