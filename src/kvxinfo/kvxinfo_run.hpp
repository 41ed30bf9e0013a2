#pragma once

#include <cstdio>

#include "kvxinfo/kvxinfo_command.hpp"

namespace rondo {

// Exit statuses of kvxinfo.
inline constexpr int kvxinfo_all_valid = 0;
inline constexpr int kvxinfo_some_invalid = 1;
inline constexpr int kvxinfo_some_unreadable = 2;
inline constexpr int kvxinfo_usage = 3;

// Reports every named file in turn, also after one that cannot be read; returns the exit
// status: the worst of all valid, some invalid, some unreadable.
int run_kvxinfo(const kvxinfo_command& command, std::FILE* console);

}  // namespace rondo
