#include "platform/path_text.hpp"

namespace rondo {

// A POSIX name has one separator; every other byte, a backslash too, is part of a name.
constinit const std::string_view folder_separators = "/";

}  // namespace rondo
