#pragma once

// The state fields that the kvx writer reads, set in one call, and whole kvx files made from
// them.

#include <cstdint>

#include "driver/conversion_state.hpp"
#include "kvx/header.hpp"
#include "wave_builder.hpp"

namespace rondo::test {

inline conversion_state header_state(std::uint8_t is_16bit, std::uint32_t data_size,
                                     std::uint16_t rate_code, std::uint32_t loop_address,
                                     std::uint8_t loop_mode) {
  conversion_state state;
  state.is_16bit = is_16bit;
  state.data_size = data_size;
  state.rate_code = rate_code;
  state.loop_address = loop_address;
  state.loop_mode = loop_mode;
  return state;
}

// The header the writer makes for the state, followed by the body.
inline bytes kvx_file(const conversion_state& state, const bytes& body) {
  const kvx_header header = make_header(state);
  bytes out(header.begin(), header.end());
  append(out, body);
  return out;
}

}  // namespace rondo::test
