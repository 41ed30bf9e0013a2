#include "util/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <utility>

#include "util/failure.hpp"

namespace rondo {

output_file::output_file(std::string name, const std::optional<file_identity>& input,
                         existing policy)
    : name_(std::move(name)) {
  // Not truncated yet: the input itself must be recognised before anything is changed. Not
  // blocking, so that a FIFO without a reader fails instead of hanging. A file that is already
  // empty is not truncated at all: on ext4 truncating to zero makes the close wait for the
  // written data to be flushed.
  const int exclusive = policy == existing::keep ? O_EXCL : 0;
  const int descriptor =
      ::open(name_.c_str(), O_WRONLY | O_CREAT | exclusive | O_NONBLOCK | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    const bool taken = exclusive != 0 && errno == EEXIST;
    report_file_error(taken ? file_error::output_exists : file_error::output_not_opened, name_);
  }
  struct stat status {};
  const bool known = ::fstat(descriptor, &status) == 0;
  const file_identity found{status.st_dev, status.st_ino};
  const int flags = ::fcntl(descriptor, F_GETFL);
  const bool regular = known && S_ISREG(status.st_mode);
  if (!known || (input && found == *input) || flags < 0 ||
      ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
      (regular && status.st_size != 0 && ::ftruncate(descriptor, 0) != 0)) {
    ::close(descriptor);
    report_file_error(file_error::output_not_opened, name_);
  }
  descriptor_ = descriptor;
  if (regular) {
    identity_ = found;
  }
}

output_file::output_file(std::vector<std::uint8_t>& memory) : memory_(&memory) {}

output_file::~output_file() {
  if (!finished_) {
    discard();
  }
}

// Allocating the blocks in one go, ahead of the writes, takes a fifth off the system time of a
// large conversion on ext4. KEEP_SIZE leaves the size growing with the writes, so a run that is
// killed part-way still leaves a file that is visibly short.
void output_file::reserve(std::uint64_t size) noexcept {
#ifdef FALLOC_FL_KEEP_SIZE
  if (identity_ && size <= static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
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
  if (descriptor_ >= 0) {
    const int result = ::close(std::exchange(descriptor_, -1));
    if (result != 0) {
      report_file_error(file_error::output_not_written, name_);
    }
  }
  finished_ = true;
}

// Only a regular file is removed, and only through a name that is that file itself; a regular
// file reached through a symbolic link is emptied instead. Devices are left alone.
void output_file::discard() noexcept {
  if (identity_) {
    struct stat status {};
    if (::lstat(name_.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        file_identity{status.st_dev, status.st_ino} == *identity_) {
      ::unlink(name_.c_str());
    } else if (descriptor_ >= 0) {
      static_cast<void>(::ftruncate(descriptor_, 0));
    }
  }
  if (descriptor_ >= 0) {
    ::close(std::exchange(descriptor_, -1));
  }
}

}  // namespace rondo
