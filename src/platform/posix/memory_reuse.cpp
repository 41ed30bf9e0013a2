#include "platform/memory_reuse.hpp"

// Any header of the C library defines __GLIBC__ where the C library is glibc: the test below
// means nothing before one is included.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rondo {

void keep_freed_memory_for_reuse() noexcept {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

}  // namespace rondo
