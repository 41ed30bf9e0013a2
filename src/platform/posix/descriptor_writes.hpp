#pragma once

#include <cstdint>
#include <span>

namespace rondo {

// Every byte or a failure, with errno set; an interrupted call is made again.
bool write_all(int descriptor, std::span<const std::uint8_t> bytes) noexcept;
bool write_all_at(int descriptor, std::uint64_t offset,
                  std::span<const std::uint8_t> bytes) noexcept;

}  // namespace rondo
