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

// The last component of a path: the file's own name.
inline std::string_view own_name_of(std::string_view path) {
  const std::size_t slash = path.find_last_of(folder_separators);
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The folder of a path: "." for a bare name, "/" for a name right below the root.
inline std::string folder_of(std::string_view path) {
  const std::size_t slash = path.find_last_of(folder_separators);
  if (slash == std::string_view::npos) {
    return ".";
  }
  return slash == 0 ? std::string("/") : std::string(path.substr(0, slash));
}

// Replaces the extension of the file's own name (the part behind the last folder separator) by
// extension, or appends it: "set.2/piano" gives "set.2/piano.kvx".
inline std::string replace_extension(std::string_view name, std::string_view extension) {
  const std::size_t own_name = name.size() - own_name_of(name).size();
  const std::size_t dot = name.rfind('.');
  const std::string_view stem =
      dot != std::string_view::npos && dot >= own_name ? name.substr(0, dot) : name;
  return std::string(stem).append(extension);
}

}  // namespace rondo
