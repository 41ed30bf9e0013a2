#include <cstdio>
#include <string_view>
#include <vector>

#include "kvxprep/run_kvxprep.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char* argv[]) {
  // Every input allocates and frees the same few hundred KiB of buffers (its own, libsoxr's and
  // libsndfile's). With glibc's defaults they are unmapped or trimmed after each file and faulted
  // in again for the next, and under -j the threads contend in the kernel for it: a folder of
  // drum hits took twice as long. Kept in the heap, they are faulted in once per thread; blocks
  // too large to keep (a long loop held whole) are still mapped and given back.
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return rondo::run_kvxprep(arguments, stdout, stderr);
}
