#include "util/process_start.hpp"

#include <cstdio>
#include <cstdlib>

#include "util/messages.hpp"
#include "util/process_signals.hpp"
#include "util/standard_descriptors.hpp"

namespace rondo {

void prepare_process() noexcept {
  open_missing_standard_descriptors();
  prepare_process_signals();
}

void end_before_start(start_failure why) noexcept {
  print(stderr, why == start_failure::no_null_device ? messages::no_null_device.view()
                                                     : messages::signal_thread_not_started.view());
  // _Exit need not flush stdio buffers.
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace rondo
