#include "platform/directory.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/posix/long_name.hpp"

namespace rondo {

struct open_folder::state {
  explicit state(DIR* opened) : stream(opened) {}
  DIR* stream;
};

namespace {

constexpr int reading = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// What an entry is, by what it is itself and, for a link, by what it leads to; none, with errno
// set, where the folder does not let it be looked at (a folder that may be listed but not
// searched).
std::optional<folder_entry::kind> kind_of(int folder, const char* own) {
  struct stat status {};
  if (::fstatat(folder, own, &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) {
      return folder_entry::kind::dangling;  // gone since it was listed
    }
    return std::nullopt;
  }
  if (S_ISDIR(status.st_mode)) {
    return folder_entry::kind::folder;
  }
  if (S_ISLNK(status.st_mode)) {
    if (::fstatat(folder, own, &status, 0) != 0) {
      return folder_entry::kind::dangling;
    }
    if (S_ISDIR(status.st_mode)) {
      return folder_entry::kind::folder_link;
    }
  }
  return S_ISREG(status.st_mode) ? folder_entry::kind::file : folder_entry::kind::not_regular;
}

// A folder's stream of entries on its descriptor, or none with errno set.
std::unique_ptr<open_folder::state> folder_state(int descriptor) {
  if (descriptor < 0) {
    return nullptr;
  }
  DIR* stream = ::fdopendir(descriptor);
  if (stream == nullptr) {
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return nullptr;
  }
  return std::make_unique<open_folder::state>(stream);
}

}  // namespace

open_folder::open_folder(std::unique_ptr<state> held) : state_(std::move(held)) {}

open_folder::~open_folder() {
  ::closedir(state_->stream);
}

std::unique_ptr<open_folder> open_folder::open(const std::string& name, input_cause& cause) {
  std::unique_ptr<state> held = folder_state(long_name::open(name, reading));
  if (!held) {
    cause = long_name::input_cause_of(errno);
    return nullptr;
  }
  return std::unique_ptr<open_folder>(new open_folder(std::move(held)));
}

std::unique_ptr<open_folder> open_folder::open_inside(const std::string& own,
                                                      input_cause& cause) const {
  std::unique_ptr<state> held =
      folder_state(::openat(::dirfd(state_->stream), own.c_str(), reading | O_NOFOLLOW));
  if (!held) {
    cause = long_name::input_cause_of(errno);
    return nullptr;
  }
  return std::unique_ptr<open_folder>(new open_folder(std::move(held)));
}

std::optional<file_identity> open_folder::identity() const {
  return identify(::dirfd(state_->stream));
}

bool open_folder::read(std::vector<folder_entry>& entries, input_cause& cause) const {
  DIR* stream = state_->stream;
  ::rewinddir(stream);
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(stream);
    if (entry == nullptr) {
      if (errno != 0) {
        cause = long_name::input_cause_of(errno);
        return false;
      }
      return true;
    }
    const std::string_view own(entry->d_name);
    if (own == "." || own == "..") {
      continue;
    }
    const std::optional<folder_entry::kind> what = kind_of(::dirfd(stream), entry->d_name);
    if (!what) {
      cause = long_name::input_cause_of(errno);
      return false;
    }
    entries.push_back({std::string(own), *what});
  }
}

bool is_directory(const std::string& name) {
  struct stat status {};
  return long_name::stat(name, status) && S_ISDIR(status.st_mode);
}

bool make_directories(const std::string& name) {
  std::error_code error;
  std::filesystem::create_directories(name, error);
  return is_directory(name);
}

std::string joined_path(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory.back() == '/') {
    return directory + name;
  }
  return directory + "/" + name;
}

}  // namespace rondo
