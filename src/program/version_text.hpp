#pragma once

#include <string>
#include <string_view>

namespace rondo {

// "Ver." and the project's version, as the build names it: the banner and every --version show
// it, and no source file spells the number.
std::string_view program_version();

// "kvxinfo Ver." and the version, then the copyright notice, for a program's --version.
std::string version_text(std::string_view program);

}  // namespace rondo
