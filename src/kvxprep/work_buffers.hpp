#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace rondo {

// The buffers a conversion works in, kept from one file to the next by the caller, one set per
// thread: memory that the system has backed once is used again, instead of fresh pages for every
// block and every file. They belong to the caller's scope, never to a thread_local: with
// mingw-w64's threads a thread_local's destructor runs after the thread's storage for it has
// been freed, and a heap written through freed memory brought kvxprep.exe down as it ended.
struct work_buffers {
  std::vector<double> interleaved;
  std::vector<std::int16_t> interleaved_levels;
  std::vector<double> mono;
  std::vector<std::int16_t> mono_levels;
  std::vector<double> scaled;
  std::vector<std::int16_t> levels;
  std::vector<std::uint8_t> bytes;
};

// The first `size` elements of one of the buffers, which grows to hold them and never shrinks.
template <typename T>
std::span<T> sized(std::vector<T>& buffer, std::size_t size) {
  if (buffer.size() < size) {
    buffer.resize(size);
  }
  return std::span<T>(buffer).first(size);
}

}  // namespace rondo
