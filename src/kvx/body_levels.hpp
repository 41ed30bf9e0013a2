#pragma once

#include <cstdint>
#include <span>

namespace rondo {

// The bytes a sample takes in a kvx body.
constexpr std::uint32_t kvx_sample_bytes(std::uint8_t bits) {
  return bits == 8 ? 1 : 2;
}

// Samples of a kvx body as values from -1 to just below 1: an 8-bit sample is a signed byte
// over 128, a 16-bit one a signed little-endian pair of bytes over 32768. `samples` holds
// bytes.size() / kvx_sample_bytes(bits) values; a last byte that is half a sample is ignored.
void decode_kvx_levels(std::span<const std::uint8_t> bytes, std::uint8_t bits,
                       std::span<double> samples);

}  // namespace rondo
