#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rondo {

// The console's output code pages that the two message encodings are.
inline constexpr unsigned utf8_code_page = 65001;
inline constexpr unsigned shift_jis_code_page = 932;

// UTF-8 text in code page 932, the Shift_JIS of Japanese Windows: "?" for each character that
// the code page lacks, never a look-alike in its place.
std::string cp932_of(std::string_view utf8);

// The same text, or none when the code page lacks one of its characters: for text that must
// read back as it was.
std::optional<std::string> exact_cp932_of(std::string_view utf8);

}  // namespace rondo
