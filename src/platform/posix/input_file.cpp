#include "platform/input_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/long_name.hpp"
#include "text/file_errors.hpp"

namespace rondo::input_file {

std::size_t read_some(int descriptor, std::uint8_t* into, std::size_t count, bool& failed) {
  for (;;) {
    const ssize_t got = ::read(descriptor, into, count);
    if (got >= 0) {
      return static_cast<std::size_t>(got);
    }
    if (errno != EINTR) {
      failed = true;
      return 0;
    }
  }
}

bool seek(int descriptor, std::uint64_t offset) {
  return ::lseek(descriptor, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

std::optional<std::uint64_t> length(int descriptor) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || status.st_size < 0) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(status.st_size);
}

void close(int descriptor) {
  ::close(descriptor);
}

int open_regular(const std::string& name) {
  // Not blocking, so that a FIFO fails at once instead of waiting for a writer.
  const int descriptor = long_name::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    report_input_error(long_name::input_cause_of(errno), name);
  }
  struct stat status {};
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (::fstat(descriptor, &status) != 0 || flags < 0 ||
      ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(descriptor);
    report_input_error(input_cause::read_failed, name);
  }
  if (!S_ISREG(status.st_mode)) {
    ::close(descriptor);
    report_input_error(input_cause::not_regular, name);
  }
  return descriptor;
}

}  // namespace rondo::input_file
