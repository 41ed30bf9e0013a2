#pragma once

#include <string>
#include <string_view>

namespace rondo {

// What ends the folder part of a name on this system: on Windows a backslash as well, and the
// colon behind a drive's letter ("C:piano.wav" is piano.wav in the drive's current folder).
extern const std::string_view folder_separators;

// The last component of a path: the file's own name.
inline std::string_view own_name_of(std::string_view path) {
  const std::size_t slash = path.find_last_of(folder_separators);
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The folder part of a path with what ends it, everything in front of the file's own name:
// "set/piano.kvx" gives "set/", a bare name none.
inline std::string_view folder_prefix_of(std::string_view path) {
  return path.substr(0, path.size() - own_name_of(path).size());
}

// The folder of a path: "." for a bare name, "/" for a name right below the root; a drive's
// colon stays, since "C:" is a folder of its own.
inline std::string folder_of(std::string_view path) {
  const std::string_view prefix = folder_prefix_of(path);
  if (prefix.empty()) {
    return ".";
  }
  if (prefix.back() == ':') {
    return std::string(prefix);
  }
  return prefix.size() == 1 ? std::string("/") : std::string(prefix.substr(0, prefix.size() - 1));
}

// Replaces the extension of the file's own name (the part behind the last folder separator) by
// extension, or appends it: "set.2/piano" gives "set.2/piano.kvx".
inline std::string replace_extension(std::string_view name, std::string_view extension) {
  const std::size_t own_name = folder_prefix_of(name).size();
  const std::size_t dot = name.rfind('.');
  const std::string_view stem =
      dot != std::string_view::npos && dot >= own_name ? name.substr(0, dot) : name;
  return std::string(stem).append(extension);
}

}  // namespace rondo
