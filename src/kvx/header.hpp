#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "driver/conversion_state.hpp"
#include "kvx/header_layout.hpp"
#include "kvx/output_file.hpp"

namespace rondo {

// Low byte first.
constexpr void write_u16le(std::span<std::uint8_t, 2> at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value & 0xFF);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

// The 256 header bytes for the state's sample width, sample count, rate code and loop.
kvx_header make_header(const conversion_state& state);

void write_header(output_file& out, const conversion_state& state);

}  // namespace rondo
