#include "platform/process_faults.hpp"

namespace rondo {

// The signal of a fault ends the process, and its status says so: nothing to change.
void end_faults_with_their_code() noexcept {}

}  // namespace rondo
