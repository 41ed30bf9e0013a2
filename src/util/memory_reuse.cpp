#include "util/memory_reuse.hpp"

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
