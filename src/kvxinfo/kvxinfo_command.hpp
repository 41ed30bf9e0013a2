#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "program/usage_error.hpp"

namespace rondo {

struct kvxinfo_command {
  bool json = false;
  bool brief = false;
  bool help = false;
  bool version = false;
  bool recursive = false;  // a folder stands for the .kvx files of its whole tree
  // Files, and folders standing for the .kvx files in them.
  std::vector<std::string> files;
  // Where the pictures go: a file for one input, or a folder (the name ends with its
  // separator) that gets one NAME.svg for each.
  std::optional<std::string> plot;
  // The audition page of every file, when one is asked for.
  std::optional<std::string> html;

  friend bool operator==(const kvxinfo_command&, const kvxinfo_command&) = default;
};

// Whether a --plot name stands for a folder.
bool names_a_folder(std::string_view plot);

// The picture's file for an input.
std::string picture_name(std::string_view plot, std::string_view input);

// "[--json | --brief] [-R] [--plot FILE.svg | --plot DIR/] [--html PAGE.html] kvx_file|folder...",
// the options anywhere, or --help or --version alone; what is wrong when an option is unknown,
// when --json and --brief are both given (one line per file cannot be both), when several files
// would share one picture, or when there is nothing to do.
command_or_error<kvxinfo_command> parse_kvxinfo_command(
    std::span<const std::string_view> arguments);

}  // namespace rondo
