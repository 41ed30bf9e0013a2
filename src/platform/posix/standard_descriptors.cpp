#include "platform/standard_descriptors.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/process_start.hpp"

namespace rondo {

// The lowest free number is the one open gives, so the closed ones are filled in order.
void open_missing_standard_descriptors() noexcept {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) {
      continue;
    }
    const int opened = ::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
    if (opened != descriptor) {
      end_before_start(start_failure::no_null_device);
    }
  }
}

}  // namespace rondo
