#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

#include "platform/file_identity.hpp"
#include "platform/output_file.hpp"
#include "platform/path_text.hpp"
#include "platform/pending_files.hpp"
#include "platform/placed_outputs.hpp"
#include "platform/posix/aside_file.hpp"
#include "platform/posix/descriptor_writes.hpp"
#include "platform/posix/followed_links.hpp"
#include "platform/posix/held_tail.hpp"
#include "text/file_errors.hpp"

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

// An output on a descriptor: a file written aside, or one written in place. A regular file
// takes every write at its offset; anything else is sent in order, with a held tail from the
// first write out of order on.
class descriptor_output final : public byte_sink {
 public:
  descriptor_output(std::string name, std::unique_ptr<aside_file> aside, bool replace,
                    const output_claim* claim)
      : name_(std::move(name)),
        descriptor_(aside->descriptor()),
        regular_(true),
        replace_(replace),
        aside_(std::move(aside)),
        claim_(claim) {}
  descriptor_output(std::string name, int descriptor, bool regular)
      : name_(std::move(name)), descriptor_(descriptor), regular_(regular) {
    if (regular) {
      in_place_ = std::make_unique<pending_file>();
      if (!in_place_->on_interrupt(
              [descriptor] { [[maybe_unused]] const int status = ::ftruncate(descriptor, 0); })) {
        ::close(descriptor_);
        report_file_error(file_error::output_not_opened, name_);
      }
    }
  }
  ~descriptor_output() override;
  descriptor_output(const descriptor_output&) = delete;
  descriptor_output& operator=(const descriptor_output&) = delete;

  void write(std::span<const std::uint8_t> bytes) override { write_at(size_, bytes); }
  void write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
  void reserve(std::uint64_t size) noexcept override;
  void close() override;

 private:
  bool put(std::uint64_t offset, std::span<const std::uint8_t> bytes);
  void discard() noexcept;

  std::string name_;
  int descriptor_;
  bool regular_;
  bool replace_ = true;
  std::unique_ptr<aside_file> aside_;
  const output_claim* claim_ = nullptr;
  // Only for a regular file written in place: emptied by an interrupt.
  std::unique_ptr<pending_file> in_place_;
  std::unique_ptr<held_tail> tail_;
  std::uint64_t size_ = 0;
  bool finished_ = false;
};

descriptor_output::~descriptor_output() {
  if (!finished_) {
    discard();
  }
}

// A file written in place is written under the registry's lock, so that no write lands after
// an interrupt has emptied it.
bool descriptor_output::put(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  if (in_place_) {
    return in_place_->guarded([&] { return write_all_at(descriptor_, offset, bytes); });
  }
  if (regular_) {
    return write_all_at(descriptor_, offset, bytes);
  }
  if (!tail_ && offset == size_) {
    return write_all(descriptor_, bytes);
  }
  if (!tail_) {
    tail_ = std::make_unique<held_tail>(size_);
    if (!tail_->opened()) {
      return false;
    }
  }
  // What has been sent cannot be changed.
  return offset >= tail_->start() && tail_->write_at(offset, bytes);
}

void descriptor_output::write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) {
    return;
  }
  if (offset > std::numeric_limits<std::uint64_t>::max() - bytes.size() || !put(offset, bytes)) {
    report_file_error(file_error::output_not_written, name_);
  }
  size_ = std::max(size_, offset + bytes.size());
}

// Allocating the blocks in one go, ahead of the writes, takes a fifth off the system time of a
// large conversion on ext4. KEEP_SIZE leaves the size growing with the writes, so that a file
// written in place and cut short by a crash is visibly short.
void descriptor_output::reserve(std::uint64_t size) noexcept {
#ifdef FALLOC_FL_KEEP_SIZE
  if (regular_ && size <= static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
    static_cast<void>(::fallocate(descriptor_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)));
  }
#else
  static_cast<void>(size);
#endif
}

// The file keeps its identity when it takes its name, by a link or a rename.
void descriptor_output::close() {
  if (aside_) {
    const std::optional<file_identity> made = identify(aside_->descriptor());
    output_placing placing(claim_, name_);
    switch (aside_->place(replace_)) {
      case aside_file::placing::placed:
        placing.placed(made);
        break;
      case aside_file::placing::name_taken:
        report_file_error(file_error::output_exists, name_);
      case aside_file::placing::failed:
        report_file_error(file_error::output_not_written, name_);
    }
    finished_ = true;
    return;
  }
  if (tail_ && !tail_->send(descriptor_, size_)) {
    report_file_error(file_error::output_not_written, name_);
  }
  tail_.reset();
  const auto close_it = [this] { return ::close(std::exchange(descriptor_, -1)) == 0; };
  const bool closed = in_place_ ? in_place_->settle(close_it) : close_it();
  finished_ = true;
  if (!closed) {
    report_file_error(file_error::output_not_written, name_);
  }
}

// A file written aside goes with its hidden name, if it has one; a regular file written in
// place cannot be removed and is emptied instead. Devices are left alone.
void descriptor_output::discard() noexcept {
  if (aside_) {
    aside_.reset();
    return;
  }
  const auto empty_and_close = [this] {
    if (regular_) {
      [[maybe_unused]] const int status = ::ftruncate(descriptor_, 0);
    }
    ::close(std::exchange(descriptor_, -1));
  };
  if (in_place_) {
    in_place_->settle(empty_and_close);
  } else {
    empty_and_close();
  }
}

// An existing file's owner and mode go to the file that replaces it.
std::unique_ptr<byte_sink> aside_output(std::string name, const std::string& target,
                                        output_file::existing policy, temporary_kind temporary,
                                        const output_claim* claim,
                                        const struct stat* replaced = nullptr) {
  auto aside = std::make_unique<aside_file>(target);
  if (!aside->create(temporary)) {
    return nullptr;
  }
  if (replaced != nullptr) {
    keep_owner_and_mode(aside->descriptor(), *replaced);
  }
  return std::make_unique<descriptor_output>(std::move(name), std::move(aside),
                                             policy == output_file::existing::replace, claim);
}

// A file that is already empty is not truncated: on ext4 truncating to zero makes the close
// wait for the written data to be flushed.
std::unique_ptr<byte_sink> in_place_output(std::string name, int descriptor,
                                           const struct stat& status) {
  const int flags = ::fcntl(descriptor, F_GETFL);
  const bool regular = S_ISREG(status.st_mode);
  if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
      (regular && status.st_size != 0 && ::ftruncate(descriptor, 0) != 0)) {
    ::close(descriptor);
    report_file_error(file_error::output_not_opened, name);
  }
  return std::make_unique<descriptor_output>(std::move(name), descriptor, regular);
}

// The folder to write a regular file aside in is that of the name the links end at, if that is
// still the file that was opened: /dev/stdout on a file since removed leads to no such name.
std::optional<std::string> folder_target(const std::string& name, const file_identity& opened) {
  std::optional<std::string> target = follow_links(name);
  if (!target || identify_named(*target) != opened) {
    return std::nullopt;
  }
  return target;
}

}  // namespace

// The folder an output goes into, by identity where it exists, and the output's own name: "a.kvx"
// and "./a.kvx", or two names through a link to the folder, are one output before either is
// written. A folder not made yet (under -d, with -R) keys by its name as given.
std::string output_name_key(std::string_view name) {
  const std::string_view own = own_name_of(name);
  if (const std::optional<file_identity> in = identify_named(folder_of(name))) {
    return std::to_string(in->device) + ":" + std::to_string(in->inode) + "/" + std::string(own);
  }
  return std::string(name);
}

std::unique_ptr<byte_sink> open_output(std::string name, const std::optional<file_identity>& input,
                                       output_file::existing policy, temporary_kind temporary,
                                       const output_claim* claim) {
  if (own_name_of(name).empty()) {
    report_file_error(file_error::output_not_opened, name);
  }
  // Only spares the work: what refuses the output is the check as it is put in place.
  { const output_placing early(claim, name); }
  if (policy == output_file::existing::keep) {
    // Only spares the work: the link that puts the file in place is what refuses a taken name.
    struct stat status {};
    if (::lstat(name.c_str(), &status) == 0) {
      report_file_error(file_error::output_exists, name);
    }
    auto output = aside_output(name, name, policy, temporary, claim);
    if (!output) {
      report_file_error(file_error::output_not_opened, name);
    }
    return output;
  }
  // Opened only to see what is there: the input itself, a file this user may not write, or no
  // regular file. Not blocking, so that a FIFO without a reader fails instead of hanging. The
  // name itself is opened, so that /dev/stdout and /dev/fd/N reach what they stand for.
  const int descriptor = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    const std::optional<std::string> target = errno == ENOENT ? follow_links(name) : std::nullopt;
    auto output = target ? aside_output(name, *target, policy, temporary, claim) : nullptr;
    if (!output) {
      report_file_error(file_error::output_not_opened, name);
    }
    return output;
  }
  struct stat status {};
  const bool known = ::fstat(descriptor, &status) == 0;
  const file_identity opened{status.st_dev, status.st_ino};
  if (!known || (input && opened == *input)) {
    ::close(descriptor);
    report_file_error(file_error::output_not_opened, name);
  }
  if (S_ISREG(status.st_mode)) {
    const std::optional<std::string> target = folder_target(name, opened);
    auto output = target ? aside_output(name, *target, policy, temporary, claim, &status) : nullptr;
    if (output) {
      ::close(descriptor);
      return output;
    }
    if (target && errno != EACCES && errno != EPERM) {
      ::close(descriptor);
      report_file_error(file_error::output_not_opened, name);
    }
  }
  // Written from now on: recorded at once, as no later output of the run may write it too.
  if (S_ISREG(status.st_mode)) {
    try {
      output_placing(claim, name, output_placing::meeting::any_refused).placed(opened);
    } catch (const failure&) {
      ::close(descriptor);
      throw;
    }
  }
  return in_place_output(std::move(name), descriptor, status);
}

}  // namespace rondo
