#include "platform/path_text.hpp"

namespace rondo {

// Windows takes both slashes, and the colon of a drive letter ends its folder part.
constinit const std::string_view folder_separators = "\\/:";

}  // namespace rondo
