#pragma once

// The accepted rates as the usage text lists them: lowest first, drawn from the rate table so
// that the text cannot drift from what a kvx file holds.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kvx/header_layout.hpp"

namespace rondo {

// The column where the usage's explanations of the options start.
inline constexpr std::size_t usage_help_column = 25;

// The list runs past the option's first line after this many rates and goes on under the
// column where the options' explanations start.
inline constexpr std::size_t rates_on_first_line = 7;
inline constexpr std::string_view rate_list_separator = ", ";
inline constexpr std::string_view rate_list_line_break = ",\n";

struct rate_list_text {
  std::array<char, 128> bytes{};
  std::size_t length = 0;

  constexpr void append(std::string_view part) {
    if (part.size() > bytes.size() - length) {
      throw "the rate list outgrows its buffer";
    }
    std::ranges::copy(part, bytes.begin() + static_cast<std::ptrdiff_t>(length));
    length += part.size();
  }
  constexpr std::string_view view() const { return {bytes.data(), length}; }
};

inline constexpr rate_list_text accepted_rate_list = [] {
  std::array<std::uint32_t, rate_code_table.size()> rates{};
  std::ranges::transform(rate_code_table, rates.begin(), &rate_entry::sample_rate);
  std::ranges::sort(rates);
  rate_list_text text;
  for (std::size_t i = 0; i < rates.size(); ++i) {
    if (i != 0) {
      if (i == rates_on_first_line) {
        text.append(rate_list_line_break);
        for (std::size_t column = 0; column < usage_help_column; ++column) {
          text.append(" ");
        }
      } else {
        text.append(rate_list_separator);
      }
    }
    std::array<char, 10> digits{};
    std::size_t count = 0;
    for (std::uint32_t rest = rates[i]; rest != 0 || count == 0; rest /= 10) {
      digits[count++] = static_cast<char>('0' + rest % 10);
    }
    std::reverse(digits.begin(), digits.begin() + static_cast<std::ptrdiff_t>(count));
    text.append({digits.data(), count});
  }
  return text;
}();

}  // namespace rondo
