#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "util/encoding.hpp"
#include "util/sjis.hpp"

namespace rondo {

// One message, written once in UTF-8 in the source, held in both encodings from compile time
// on; it reads as the encoding that the running program chose.
template <std::size_t Capacity>
struct message_text {
  sjis_text<Capacity> sjis;
  std::array<char, Capacity> utf8{};

  constexpr std::string_view view(encoding in) const {
    return in == encoding::utf8 ? std::string_view(utf8.data(), Capacity - 1) : sjis.view();
  }
  std::string_view view() const { return view(message_encoding()); }
  operator std::string_view() const { return view(); }
};

template <std::size_t N>
consteval message_text<N> message(const char8_t (&utf8)[N]) {
  message_text<N> text{detail::encode_sjis(utf8)};
  for (std::size_t i = 0; i + 1 < N; ++i) {
    text.utf8[i] = static_cast<char>(utf8[i]);
  }
  return text;
}

}  // namespace rondo
