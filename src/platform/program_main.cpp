#include "platform/program_main.hpp"

#include "platform/process_faults.hpp"
#include "platform/standard_descriptors.hpp"

namespace rondo {

void make_process_safe() noexcept {
  end_faults_with_their_code();
  open_missing_standard_descriptors();
}

}  // namespace rondo
