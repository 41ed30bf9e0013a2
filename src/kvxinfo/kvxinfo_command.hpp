#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rondo {

struct kvxinfo_command {
  bool json = false;
  std::vector<std::string> files;
};

// "[--json] kvx_file...": none when no file is named or an option is unknown.
std::optional<kvxinfo_command> parse_kvxinfo_command(std::span<const std::string_view> arguments);

}  // namespace rondo
