#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/path_text.hpp"

namespace rondo {

// Where an output named this way is put: the name itself, or, where it is a symbolic link, the
// name the chain of links ends at (which need not exist yet), so that the link stays a link.
// None for a chain that loops or cannot be read.
std::optional<std::string> follow_links(std::string name);

}  // namespace rondo
