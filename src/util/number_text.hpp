#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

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

// A number with `places` decimals, rounded to nearest, with a point whatever the locale; a
// value that rounds to zero has no minus sign.
inline std::string decimal_text(double value, int places) {
  std::array<char, 400> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                 std::chars_format::fixed, places)
                       .ptr;
  std::string text(digits.data(), end);
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

// A whole decimal number and nothing else (no sign, no spaces); none for anything else or for
// a number the type cannot hold.
template <typename Number>
std::optional<Number> whole_number(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

// A decimal number as a person writes one, whatever the locale: a sign if any, digits, and a
// point with more digits if any ("-6", "+1.5", "0.25"); none for anything else, infinities and
// exponents among them.
inline std::optional<double> decimal_number(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) {
    text.remove_prefix(1);
  }
  const std::size_t point = text.find('.');
  const auto digits = [](std::string_view part) {
    return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!digits(text.substr(0, point)) ||
      (point != std::string_view::npos && !digits(text.substr(point + 1)))) {
    return std::nullopt;
  }
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace rondo
