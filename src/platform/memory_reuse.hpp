#pragma once

namespace rondo {

// Keeps freed blocks in the heap instead of giving them back to the kernel at once. A program
// that converts many files allocates and frees the same few hundred KiB for each (its own
// buffers, libsoxr's and libsndfile's); with glibc's defaults they are unmapped or trimmed
// after every file and faulted in again for the next, and threads converting at once contend
// in the kernel for that: a folder of drum hits took twice as long. Blocks too large to keep
// (a long loop held whole) are still mapped and given back. Does nothing outside glibc.
void keep_freed_memory_for_reuse() noexcept;

}  // namespace rondo
