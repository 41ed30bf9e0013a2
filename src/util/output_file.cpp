#include "util/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <utility>

#include "util/failure.hpp"
#include "util/output_target.hpp"

namespace rondo {

namespace {

// Where the process may: a user may give a file only to a group of their own, and only the
// owner's own files.
void keep_owner_and_mode(int descriptor, const struct stat& old) noexcept {
  if (::fchown(descriptor, old.st_uid, old.st_gid) != 0) {
    [[maybe_unused]] const int status = ::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid);
  }
  static_cast<void>(::fchmod(descriptor, old.st_mode & 07777));
}

}  // namespace

output_file::output_file(std::string name, const std::optional<file_identity>& input,
                         existing policy, temporary_kind temporary)
    : name_(std::move(name)), policy_(policy) {
  if (own_name_of(name_).empty()) {
    report_file_error(file_error::output_not_opened, name_);
  }
  if (policy == existing::keep) {
    // Only spares the work: the link that puts the file in place is what refuses a taken name.
    struct stat status {};
    if (::lstat(name_.c_str(), &status) == 0) {
      report_file_error(file_error::output_exists, name_);
    }
    if (!begin_aside(name_, temporary)) {
      report_file_error(file_error::output_not_opened, name_);
    }
    return;
  }
  const std::optional<std::string> target = follow_links(name_);
  if (!target) {
    report_file_error(file_error::output_not_opened, name_);
  }
  // Opened only to see what is there: the input itself, a file this user may not write, or no
  // regular file. Not blocking, so that a FIFO without a reader fails instead of hanging.
  const int descriptor = ::open(target->c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    if (errno != ENOENT || !begin_aside(*target, temporary)) {
      report_file_error(file_error::output_not_opened, name_);
    }
    return;
  }
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 ||
      (input && file_identity{status.st_dev, status.st_ino} == *input)) {
    ::close(descriptor);
    report_file_error(file_error::output_not_opened, name_);
  }
  if (S_ISREG(status.st_mode)) {
    if (begin_aside(*target, temporary)) {
      ::close(descriptor);
      keep_owner_and_mode(descriptor_, status);
      return;
    }
    if (errno != EACCES && errno != EPERM) {
      ::close(descriptor);
      report_file_error(file_error::output_not_opened, name_);
    }
  }
  write_in_place(descriptor, status);
}

output_file::output_file(std::vector<std::uint8_t>& memory) : memory_(&memory) {}

output_file::~output_file() {
  if (!finished_) {
    discard();
  }
}

bool output_file::begin_aside(std::string target, temporary_kind temporary) {
  auto aside = std::make_unique<aside_file>(std::move(target));
  if (!aside->create(temporary)) {
    return false;
  }
  descriptor_ = aside->descriptor();
  regular_ = true;
  aside_ = std::move(aside);
  return true;
}

// A file that is already empty is not truncated: on ext4 truncating to zero makes the close
// wait for the written data to be flushed.
void output_file::write_in_place(int descriptor, const struct stat& status) {
  const int flags = ::fcntl(descriptor, F_GETFL);
  const bool regular = S_ISREG(status.st_mode);
  if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
      (regular && status.st_size != 0 && ::ftruncate(descriptor, 0) != 0)) {
    ::close(descriptor);
    report_file_error(file_error::output_not_opened, name_);
  }
  descriptor_ = descriptor;
  regular_ = regular;
  if (regular) {
    in_place_ = std::make_unique<pending_file>();
    in_place_->empty_on_signal(descriptor);
  }
}

// Allocating the blocks in one go, ahead of the writes, takes a fifth off the system time of a
// large conversion on ext4. KEEP_SIZE leaves the size growing with the writes, so that a file
// written in place and cut short by a crash is visibly short.
void output_file::reserve(std::uint64_t size) noexcept {
#ifdef FALLOC_FL_KEEP_SIZE
  if (regular_ && size <= static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
    static_cast<void>(::fallocate(descriptor_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)));
  }
#else
  static_cast<void>(size);
#endif
}

void output_file::write(std::span<const std::uint8_t> bytes) {
  if (memory_ != nullptr) {
    memory_->insert(memory_->end(), bytes.begin(), bytes.end());
    return;
  }
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      report_file_error(file_error::output_not_written, name_);
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
}

void output_file::close() {
  if (aside_) {
    descriptor_ = -1;
    switch (aside_->place(policy_ == existing::replace)) {
      case aside_file::placing::placed:
        break;
      case aside_file::placing::name_taken:
        report_file_error(file_error::output_exists, name_);
      case aside_file::placing::failed:
        report_file_error(file_error::output_not_written, name_);
    }
  } else if (descriptor_ >= 0) {
    in_place_.reset();
    if (::close(std::exchange(descriptor_, -1)) != 0) {
      report_file_error(file_error::output_not_written, name_);
    }
  }
  finished_ = true;
}

// A file written aside goes with its hidden name, if it has one; a regular file written in
// place cannot be removed and is emptied instead. Devices are left alone.
void output_file::discard() noexcept {
  if (aside_) {
    aside_.reset();
    descriptor_ = -1;
    return;
  }
  if (descriptor_ >= 0) {
    if (regular_) {
      [[maybe_unused]] const int status = ::ftruncate(descriptor_, 0);
    }
    in_place_.reset();
    ::close(std::exchange(descriptor_, -1));
  }
}

}  // namespace rondo
