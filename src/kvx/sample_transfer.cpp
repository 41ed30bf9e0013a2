#include "kvx/sample_transfer.hpp"

#include <algorithm>
#include <memory>

#include "kvx/body_encoding.hpp"
#include "text/file_errors.hpp"

namespace rondo {

namespace {

constexpr std::size_t block_size = std::size_t{1024} * 1024;

}  // namespace

void transfer_samples(input_stream& in, byte_sink& out, std::uint32_t size, std::uint8_t bits) {
  std::uint32_t remaining = size;
  const std::size_t capacity = std::min<std::size_t>(block_size, remaining);
  const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
  while (remaining > 0) {
    const std::span<std::uint8_t> block(buffer.get(), std::min<std::size_t>(capacity, remaining));
    // The size was checked against the input before; falling short now means the input changed
    // or failed under the run, and no byte is made up for it.
    if (in.read(block) != block.size()) {
      report_premature_end();
    }
    if (bits == 8) {
      flip_sign_bits(block);
    }
    out.write(block);
    remaining -= static_cast<std::uint32_t>(block.size());
  }
}

}  // namespace rondo
