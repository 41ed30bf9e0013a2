#pragma once

#include <optional>
#include <string>

#include "util/file_identity.hpp"

namespace rondo {

// Which file a name leads to now, links followed, without opening it; none when it leads to no
// file (or to one that cannot be looked at).
std::optional<file_identity> identity_at(const std::string& name);

}  // namespace rondo
