#include "platform/posix/followed_links.hpp"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace rondo {

namespace {

// As many links as the kernel follows in one path.
constexpr int most_links = 40;

}  // namespace

std::optional<std::string> follow_links(std::string name) {
  for (int hop = 0; hop < most_links; ++hop) {
    struct stat status {};
    if (::lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      return name;
    }
    std::array<char, PATH_MAX> target{};
    const ssize_t length = ::readlink(name.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
      return std::nullopt;
    }
    const std::string_view found(target.data(), static_cast<std::size_t>(length));
    name = found.front() == '/' ? std::string(found) : folder_of(name) + "/" + std::string(found);
  }
  return std::nullopt;
}

}  // namespace rondo
