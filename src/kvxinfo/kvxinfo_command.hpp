#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rondo {

struct kvxinfo_command {
  bool json = false;
  bool brief = false;
  bool help = false;
  bool version = false;
  std::vector<std::string> files;
};

// "[--json | --brief] kvx_file...", the options anywhere, or --help or --version alone: none
// when an option is unknown, when --json and --brief are both given (one line per file cannot
// be both), or when there is nothing to do.
std::optional<kvxinfo_command> parse_kvxinfo_command(std::span<const std::string_view> arguments);

}  // namespace rondo
