#pragma once

#include <cstdio>
#include <span>
#include <string_view>

namespace rondo {

// Exit statuses of kvxprep.
inline constexpr int kvxprep_all_converted = 0;
inline constexpr int kvxprep_some_failed = 1;
inline constexpr int kvxprep_usage = 3;

// The whole program: --help and --version on out, every other word on diagnostics. Returns the
// exit status.
int run_kvxprep(std::span<const std::string_view> arguments, std::FILE* out,
                std::FILE* diagnostics);

}  // namespace rondo
