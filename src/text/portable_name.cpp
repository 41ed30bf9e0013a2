#include "text/portable_name.hpp"

#include <algorithm>
#include <array>

#include "base/ascii_case.hpp"
#include "text/utf8_text.hpp"

namespace rondo {

namespace {

constexpr std::string_view refused_characters = "/\\:*?\"<>|";
constexpr char replacement = '_';

bool refused(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F || refused_characters.find(c) != std::string_view::npos;
}

void drop_trailing_dots_and_spaces(std::string& name) {
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) {
    name.pop_back();
  }
}

// Windows takes these for its devices before any file, whatever follows the first dot.
bool is_device_name(std::string_view name) {
  constexpr std::array<std::string_view, 4> devices{"con", "prn", "aux", "nul"};
  constexpr std::array<std::string_view, 2> numbered{"com", "lpt"};
  const std::string_view stem = name.substr(0, name.find('.'));
  const auto same = [stem](std::string_view device) { return same_letters(stem, device); };
  if (std::ranges::any_of(devices, same)) {
    return true;
  }
  return stem.size() == 4 && stem[3] >= '0' && stem[3] <= '9' &&
         std::ranges::any_of(numbered, [stem](std::string_view device) {
           return same_letters(stem.substr(0, 3), device);
         });
}

}  // namespace

std::string portable_file_name(std::string_view name, std::size_t most_bytes) {
  std::string made;
  for (std::size_t at = 0; at < name.size();) {
    const utf8_sequence sequence = first_sequence(name.substr(at));
    if (!sequence.well_formed || (sequence.length == 1 && refused(name[at]))) {
      made.push_back(replacement);
    } else {
      made.append(name.substr(at, sequence.length));
    }
    at += sequence.length;
  }
  drop_trailing_dots_and_spaces(made);
  if (is_device_name(made)) {
    made.insert(std::min(made.find('.'), made.size()), 1, replacement);
  }
  // Cut at the end of the last character that fits: the name is well-formed UTF-8 by now.
  std::size_t kept = 0;
  while (kept < made.size()) {
    const std::size_t length = first_sequence(std::string_view(made).substr(kept)).length;
    if (kept + length > most_bytes) {
      break;
    }
    kept += length;
  }
  made.resize(kept);
  drop_trailing_dots_and_spaces(made);
  return made;
}

}  // namespace rondo
