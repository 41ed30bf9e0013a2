#pragma once

#include <string>
#include <string_view>

namespace rondo {

// UTF-8 text in code page 932, the Shift_JIS of Japanese Windows: "?" for each character that
// the code page lacks, never a look-alike in its place.
std::string cp932_of(std::string_view utf8);

}  // namespace rondo
