#pragma once

#include <string>
#include <string_view>

namespace rondo {

// What separates folders in a name: on Windows a backslash as well.
#ifdef _WIN32
inline constexpr std::string_view folder_separators = "\\/";
#else
inline constexpr std::string_view folder_separators = "/";
#endif

// Replaces the extension of the file's own name (the part behind the last folder separator) by
// extension, or appends it: "set.2/piano" gives "set.2/piano.kvx".
inline std::string replace_extension(std::string_view name, std::string_view extension) {
  const std::size_t slash = name.find_last_of(folder_separators);
  const std::size_t own_name = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = name.rfind('.');
  const std::string_view stem =
      dot != std::string_view::npos && dot >= own_name ? name.substr(0, dot) : name;
  return std::string(stem).append(extension);
}

}  // namespace rondo
