#include "kvxprep/sound_names.hpp"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "bank/bank_names.hpp"

namespace rondo {

namespace {

constexpr std::array<std::string_view, 5> other_spellings{"aif", "aifc", "ogg", "opus", "mp3"};
constexpr std::string_view resource_file_prefix = "._";

std::string lower_case(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lower;
}

std::set<std::string, std::less<>> listed_extensions() {
  std::set<std::string, std::less<>> extensions(other_spellings.begin(), other_spellings.end());
  int count = 0;
  sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
  for (int i = 0; i < count; ++i) {
    SF_FORMAT_INFO format{};
    // libsndfile reads the index from this field and overwrites it with the format's code, so each
    // pass starts from a fresh struct.
    format.format = i;
    if (sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &format, sizeof format) == 0 &&
        format.extension != nullptr) {
      extensions.insert(lower_case(format.extension));
    }
  }
  return extensions;
}

}  // namespace

bool is_sound_file_name(std::string_view own_name) {
  static const std::set<std::string, std::less<>> extensions = listed_extensions();
  const std::size_t dot = own_name.rfind('.');
  if (own_name.starts_with(resource_file_prefix) || dot == std::string_view::npos) {
    return false;
  }
  return extensions.contains(lower_case(own_name.substr(dot + 1))) ||
         bank_format_of(own_name).has_value();
}

}  // namespace rondo
