#include "platform/process_start.hpp"

#include <cstdio>
#include <cstdlib>

#include "text/messages.hpp"

namespace rondo {

void end_before_start(start_failure why) noexcept {
  print(stderr, why == start_failure::no_null_device ? messages::no_null_device.view()
                                                     : messages::signal_thread_not_started.view());
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace rondo
