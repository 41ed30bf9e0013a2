#include "support/allocation_tracker.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Each block carries its size in front of it, in a header that keeps the block aligned.
constexpr std::size_t header_size = alignof(std::max_align_t);

std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};
std::atomic<std::size_t> baseline{0};

void* allocate(std::size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + header_size));
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  *reinterpret_cast<std::size_t*>(block) = size;
  const std::size_t now = live.fetch_add(size) + size;
  std::size_t seen = peak.load();
  // A failed exchange reloads seen, so the loop ends once this total is stored or another thread
  // has recorded one at least as high.
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
  return block + header_size;
}

void release(void* pointer) noexcept {
  if (pointer == nullptr) {
    return;
  }
  // Back to the address malloc returned, which free needs and where the size is stored.
  auto* block = static_cast<unsigned char*>(pointer) - header_size;
  live.fetch_sub(*reinterpret_cast<std::size_t*>(block));
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
void operator delete(void* pointer) noexcept {
  release(pointer);
}
void operator delete[](void* pointer) noexcept {
  release(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
  release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
  release(pointer);
}
// The forms that give a null pointer instead of throwing (std::stable_sort's buffer takes one):
// replaced too, so that no block is made by one allocator and returned to the other.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
  release(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
  release(pointer);
}

namespace rondo::test {

std::size_t peak_allocated_bytes() {
  const std::size_t top = peak.load();
  const std::size_t base = baseline.load();
  // With 100 bytes live at the reset and a peak of 350, the result is 250.
  return top > base ? top - base : 0;
}

void reset_allocation_peak() {
  // The baseline comes first because the peak is copied from it.
  baseline = live.load();
  peak = baseline.load();
}

}  // namespace rondo::test
