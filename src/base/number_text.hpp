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

// A decimal number of digits with at most one point ("2", "0.5", ".5", "5."), and nothing else
// (no sign, no exponent, no spaces); none for anything else or beyond the largest double.
inline std::optional<double> decimal_number(std::string_view text) {
  const std::size_t point = text.find('.');
  const bool digits_only =
      text.find_first_not_of("0123456789.") == std::string_view::npos &&
      (point == std::string_view::npos || text.find('.', point + 1) == std::string_view::npos) &&
      text.find_first_of("0123456789") != std::string_view::npos;
  if (!digits_only) {
    return std::nullopt;
  }
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// The same with a sign if any ("-6", "+1.5").
inline std::optional<double> signed_decimal_number(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) {
    text.remove_prefix(1);
  }
  const auto magnitude = decimal_number(text);
  if (!magnitude) {
    return std::nullopt;
  }
  return negative ? -*magnitude : *magnitude;
}

}  // namespace rondo
