#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/byte_sink.hpp"

namespace rondo {

// A sink whose bytes are those of a vector in memory, from its first on: what the formats make,
// seen without a file.
class memory_sink final : public byte_sink {
 public:
  explicit memory_sink(std::vector<std::uint8_t>& bytes) noexcept : bytes_(&bytes) {}

  void write(std::span<const std::uint8_t> bytes) override;
  void write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
  void reserve(std::uint64_t size) noexcept override;
  void close() override {}

 private:
  std::vector<std::uint8_t>* bytes_;
};

}  // namespace rondo
