#include "platform/standard_descriptors.hpp"

namespace rondo {

// Outputs are written through handles of their own, and a missing standard handle makes the
// messages meant for it go nowhere: there is nothing to open.
void open_missing_standard_descriptors() noexcept {}

}  // namespace rondo
