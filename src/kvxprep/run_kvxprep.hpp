#pragma once

#include <cstdio>
#include <span>
#include <string_view>

#include "kvxprep/prep_status.hpp"

namespace rondo {

// The whole program: --help and --version on out, every other word on diagnostics. Returns the
// exit status.
int run_kvxprep(std::span<const std::string_view> arguments, std::FILE* out,
                std::FILE* diagnostics);

}  // namespace rondo
