#include "platform/posix/long_name.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string_view>

namespace rondo::long_name {

namespace {

// Enough to pass through a folder whatever its mode allows beyond search.
#ifdef O_PATH
constexpr int passing = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int passing = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// A descriptor that is closed however the walk ends; AT_FDCWD is never closed.
class folder_descriptor {
 public:
  explicit folder_descriptor(int descriptor) : descriptor_(descriptor) {}
  ~folder_descriptor() { release(); }
  folder_descriptor(const folder_descriptor&) = delete;
  folder_descriptor& operator=(const folder_descriptor&) = delete;

  int get() const { return descriptor_; }
  void reset(int descriptor) {
    release();
    descriptor_ = descriptor;
  }

 private:
  void release() {
    if (descriptor_ >= 0) {
      ::close(descriptor_);
    }
  }
  int descriptor_;
};

// The folder that holds the name's last part, opened, and that last part; false with errno set.
bool parent_of(std::string_view name, folder_descriptor& parent, std::string& leaf) {
  const std::size_t last = name.find_last_of('/');
  std::string_view path = name.substr(0, last);
  const std::string_view own = name.substr(last + 1);
  leaf.assign(own.empty() ? std::string_view(".") : own);
  if (name.front() == '/') {
    parent.reset(::open("/", passing));
    if (parent.get() < 0) {
      return false;
    }
  }
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string part(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty()) {
      continue;
    }
    const int next = ::openat(parent.get(), part.c_str(), passing);
    if (next < 0) {
      return false;
    }
    parent.reset(next);
  }
  return true;
}

bool fits(const std::string& name) {
  return name.size() < PATH_MAX;
}

}  // namespace

input_cause input_cause_of(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return input_cause::missing;
    case ENXIO:
      return input_cause::not_regular;
    case EACCES:
    case EPERM:
      return input_cause::permission;
    case EMFILE:
    case ENFILE:
      return input_cause::out_of_descriptors;
    default:
      return input_cause::read_failed;
  }
}

int open(const std::string& name, int flags) {
  if (fits(name) || name.find('/') == std::string::npos) {
    return ::open(name.c_str(), flags);
  }
  folder_descriptor parent(AT_FDCWD);
  std::string leaf;
  if (!parent_of(name, parent, leaf)) {
    return -1;
  }
  return ::openat(parent.get(), leaf.c_str(), flags);
}

bool stat(const std::string& name, struct stat& status) {
  if (fits(name) || name.find('/') == std::string::npos) {
    return ::stat(name.c_str(), &status) == 0;
  }
  folder_descriptor parent(AT_FDCWD);
  std::string leaf;
  return parent_of(name, parent, leaf) && ::fstatat(parent.get(), leaf.c_str(), &status, 0) == 0;
}

}  // namespace rondo::long_name
