#pragma once

// A text as its lines, without their line ends; the text after the last line end, if any, is
// the last line.

#include <string>
#include <string_view>
#include <vector>

namespace rondo::test {

inline std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end - start));
    start = end == std::string_view::npos ? text.size() : end + 1;
  }
  return lines;
}

}  // namespace rondo::test
