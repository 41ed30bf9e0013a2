#include "platform/memory_reuse.hpp"

namespace rondo {

// The Windows heap keeps freed blocks for reuse by itself.
void keep_freed_memory_for_reuse() noexcept {}

}  // namespace rondo
