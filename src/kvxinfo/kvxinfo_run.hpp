#pragma once

#include <cstdio>
#include <span>
#include <string_view>

#include "kvxinfo/kvxinfo_command.hpp"

namespace rondo {

// Exit statuses of kvxinfo.
inline constexpr int kvxinfo_all_valid = 0;
inline constexpr int kvxinfo_some_invalid = 1;
inline constexpr int kvxinfo_some_unreadable = 2;
inline constexpr int kvxinfo_usage = 3;
// A picture that --plot asked for could not be written.
inline constexpr int kvxinfo_picture_not_written = 4;
// The audition page could not be written: an output asked for, as a picture is.
inline constexpr int kvxinfo_page_not_written = kvxinfo_picture_not_written;

// Reports every named file in turn, also after one that cannot be read; returns the exit
// status: the worst of all valid, some invalid, some unreadable, a picture not written.
int report_files(const kvxinfo_command& command, std::FILE* console);

// The whole program: the command line (the usage text when it is wrong), --help, --version, or
// the reports; the messages in the encoding of the companions' rule.
int run_kvxinfo(std::span<const std::string_view> arguments, std::FILE* console);

}  // namespace rondo
