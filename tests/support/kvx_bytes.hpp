#pragma once

// kvx header fields set in one call, and whole kvx files made from them.

#include <cstddef>
#include <cstdint>

#include "kvx/header.hpp"
#include "support/wave_builder.hpp"

namespace rondo::test {

// The fields the writer gives a body of data_size bytes, 16-bit or 8-bit, with any loop mode.
inline kvx_fields header_fields(bool is_16bit, std::uint32_t data_size, std::uint8_t rate_code,
                                std::uint32_t loop_address, std::uint8_t loop_mode) {
  kvx_fields fields =
      fields_for(static_cast<std::uint8_t>(is_16bit ? 16 : 8), rate_code, data_size, std::nullopt);
  fields.loop_address = loop_address;
  fields.loop_mode = loop_mode;
  return fields;
}

// The header the writer makes for the fields, followed by the body.
inline bytes kvx_file(const kvx_fields& fields, const bytes& body) {
  const kvx_header header = make_header(fields);
  bytes out(header.begin(), header.end());
  append(out, body);
  return out;
}

// The header for the fields, followed by a body of this many filler bytes.
inline bytes filled_kvx(const kvx_fields& fields, std::size_t body_length) {
  return kvx_file(fields, bytes(body_length, 0x11));
}

}  // namespace rondo::test
