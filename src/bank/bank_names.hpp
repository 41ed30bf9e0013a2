#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/ascii_case.hpp"

namespace rondo {

enum class bank_format : std::uint8_t { soundfont, sfz };

// What a file is by the extension of its own name, in any case: ".sf2" and ".sf3" name
// SoundFont banks, ".sfz" an SFZ bank; none for anything else.
constexpr std::optional<bank_format> bank_format_of(std::string_view own_name) {
  const std::size_t dot = own_name.rfind('.');
  if (dot == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view extension = own_name.substr(dot + 1);
  if (same_letters(extension, "sf2") || same_letters(extension, "sf3")) {
    return bank_format::soundfont;
  }
  if (same_letters(extension, "sfz")) {
    return bank_format::sfz;
  }
  return std::nullopt;
}

}  // namespace rondo
