#pragma once

#include <cstdint>
#include <optional>

#include "base/byte_sink.hpp"
#include "kvx/header_layout.hpp"

namespace rondo {

// What the fields of a kvx header hold.
struct kvx_fields {
  std::uint8_t bits = 16;  // 8 or 16, told by the magic's last letter
  std::uint8_t rate_code = 0;
  std::uint32_t sample_count = 0;
  std::uint32_t loop_address = 0;
  std::uint8_t loop_mode = loop_off;
};

// The fields for a body of data_size bytes: a 16-bit sample takes two bytes, and an odd last
// byte is not a sample. Without a loop the address is 0.
kvx_fields fields_for(std::uint8_t bits, std::uint8_t rate_code, std::uint32_t data_size,
                      std::optional<std::uint32_t> loop);

// The 256 header bytes for the fields.
kvx_header make_header(const kvx_fields& fields);

void write_header(byte_sink& out, const kvx_fields& fields);

}  // namespace rondo
