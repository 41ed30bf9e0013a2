#include "platform/posix/aside_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/posix/followed_links.hpp"
#include "platform/posix/scratch_descriptor.hpp"

namespace rondo {

namespace {

constexpr std::string_view name_letters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int most_name_tries = 100;
// Leaves room in the file system's 255 bytes for ".", "." and six letters.
constexpr std::size_t longest_hidden_stem = 200;

// A different value on every call in every process, mixed so that neighbouring inputs give
// unrelated letters.
std::uint64_t next_random() noexcept {
  static std::atomic<std::uint64_t> counter{0};
  std::uint64_t x =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (static_cast<std::uint64_t>(::getpid()) << 40) ^
      (counter.fetch_add(0x9E3779B97F4A7C15, std::memory_order_relaxed));
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EB;
  return x ^ (x >> 31);
}

}  // namespace

aside_file::aside_file(std::string target)
    : target_(std::move(target)), folder_(folder_of(target_)) {}

aside_file::~aside_file() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
  }
  remove_hidden();
}

// ".NAME.XXXXXX" beside the target, recorded for an interrupt before any file has it.
bool aside_file::next_hidden_name() {
  std::string name =
      folder_ + "/." + std::string(own_name_of(target_).substr(0, longest_hidden_stem)) + ".";
  std::uint64_t bits = next_random();
  for (int i = 0; i < 6; ++i, bits /= name_letters.size()) {
    name += name_letters[bits % name_letters.size()];
  }
  if (!pending_.on_interrupt([name] { ::unlink(name.c_str()); })) {
    errno = ENOMEM;
    return false;
  }
  hidden_ = std::move(name);
  return true;
}

bool aside_file::create(temporary_kind kind) {
  // An unnamed file can be given a name only through /proc, unless the process is privileged.
  if (kind == temporary_kind::unnamed && ::access("/proc/self/fd", X_OK) == 0) {
    descriptor_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (descriptor_ >= 0 || !unnamed_file_refused(errno)) {
      return descriptor_ >= 0;
    }
  }
  return take_hidden_name(&aside_file::open_hidden);
}

bool aside_file::open_hidden() noexcept {
  descriptor_ = ::open(hidden_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  return descriptor_ >= 0;
}

bool aside_file::link_hidden() noexcept {
  return name_open_file(hidden_);
}

// Names are drawn until one is free; any other failure ends the search.
bool aside_file::take_hidden_name(bool (aside_file::*make)() noexcept) {
  for (int attempt = 0; attempt < most_name_tries; ++attempt) {
    if (!next_hidden_name()) {
      return false;
    }
    if ((this->*make)()) {
      return true;
    }
    const int error = errno;
    hidden_.clear();
    pending_.forget();
    if (error != EEXIST) {
      errno = error;
      return false;
    }
  }
  return false;
}

// Without /proc a privileged process can still name the file by its descriptor.
bool aside_file::name_open_file(const std::string& name) const noexcept {
  std::array<char, 32> open_file{};
  constexpr std::string_view fd_folder = "/proc/self/fd/";
  std::memcpy(open_file.data(), fd_folder.data(), fd_folder.size());
  std::to_chars(open_file.data() + fd_folder.size(), open_file.data() + open_file.size() - 1,
                descriptor_);
  if (::linkat(AT_FDCWD, open_file.data(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    return true;
  }
  const int error = errno;
  if (error == ENOENT && ::linkat(descriptor_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
    return true;
  }
  errno = error;
  return false;
}

bool aside_file::close_descriptor() noexcept {
  return ::close(std::exchange(descriptor_, -1)) == 0;
}

void aside_file::remove_hidden() noexcept {
  if (!hidden_.empty()) {
    pending_.settle([this] { ::unlink(hidden_.c_str()); });
    hidden_.clear();
  }
}

// A new name is taken in one step. A name in use is replaced through a hidden one, which is
// renamed over it; only the file of the hidden name has to be removed on a failure. The rename
// happens under the registry's lock, so that an interrupt finds the output either still hidden
// or in place.
aside_file::placing aside_file::place(bool replace) {
  if (hidden_.empty()) {
    if (name_open_file(target_)) {
      if (close_descriptor()) {
        return placing::placed;
      }
      ::unlink(target_.c_str());
      return placing::failed;
    }
    if (errno != EEXIST) {
      return placing::failed;
    }
    if (!replace) {
      return placing::name_taken;
    }
    if (!take_hidden_name(&aside_file::link_hidden)) {
      return placing::failed;
    }
  }
  if (!close_descriptor()) {
    return placing::failed;
  }
  if (replace) {
    const bool renamed =
        pending_.guarded([this] { return ::rename(hidden_.c_str(), target_.c_str()) == 0; });
    if (!renamed) {
      return placing::failed;
    }
    pending_.forget();
    hidden_.clear();
    return placing::placed;
  }
  const bool linked = ::link(hidden_.c_str(), target_.c_str()) == 0;
  const int error = errno;
  remove_hidden();
  if (linked) {
    return placing::placed;
  }
  return error == EEXIST ? placing::name_taken : placing::failed;
}

}  // namespace rondo
