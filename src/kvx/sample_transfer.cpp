#include "kvx/sample_transfer.hpp"

#include <algorithm>
#include <cstring>
#include <memory>

#include "driver/error_reporter.hpp"

namespace rondo {

namespace {

constexpr std::size_t block_size = std::size_t{1024} * 1024;

}  // namespace

void flip_sign_bits(std::span<std::uint8_t> bytes) {
  // Eight bytes at a time: a plain byte loop is left scalar by the compiler.
  constexpr std::uint64_t sign_bits = 0x8080808080808080;
  std::size_t at = 0;
  for (; at + sizeof(std::uint64_t) <= bytes.size(); at += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    word ^= sign_bits;
    std::memcpy(bytes.data() + at, &word, sizeof word);
  }
  for (; at < bytes.size(); ++at) {
    bytes[at] ^= 0x80;
  }
}

void transfer_samples(input_stream& in, output_file& out, const conversion_state& state) {
  std::uint32_t remaining = state.data_size;
  const std::size_t capacity = std::min<std::size_t>(block_size, remaining);
  const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
  while (remaining > 0) {
    const std::span<std::uint8_t> block(buffer.get(), std::min<std::size_t>(capacity, remaining));
    // The size was checked against the input before; falling short now means the input changed
    // or failed under the run, and no byte is made up for it.
    if (in.read(block) != block.size()) {
      report_error(error_code::premature_end);
    }
    if (state.is_16bit == 0) {
      flip_sign_bits(block);
    }
    out.write(block);
    remaining -= static_cast<std::uint32_t>(block.size());
  }
}

}  // namespace rondo
