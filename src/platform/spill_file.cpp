#include "platform/spill_file.hpp"

namespace rondo {

bool spill_file::append(std::span<const std::uint8_t> bytes) noexcept {
  if (!file_.write_at(size_, bytes)) {
    return false;
  }
  size_ += bytes.size();
  return true;
}

bool spill_file::read_at(std::uint64_t offset, std::span<std::uint8_t> into) const noexcept {
  return offset <= size_ && into.size() <= size_ - offset && file_.read_at(offset, into);
}

}  // namespace rondo
