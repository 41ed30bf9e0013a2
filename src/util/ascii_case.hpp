#pragma once

#include <cstddef>
#include <string_view>

namespace rondo {

// Whether two names are the same letters in any case, as environment values are compared. Only
// ASCII letters fold: a value's other bytes are taken as they are.
constexpr bool same_letters(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace rondo
