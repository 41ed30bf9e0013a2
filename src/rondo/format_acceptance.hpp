#pragma once

#include <cstdint>

#include "wave/riff_header.hpp"

namespace rondo {

// What a kvx file needs to know of an accepted format.
struct accepted_format {
  std::uint8_t bits;
  std::uint8_t rate_code;
};

// Accepts only mono linear PCM of 8 or 16 bits at a rate of the kvx table: errors 4 to 7, in
// that order.
accepted_format accept_format(const wave_format& format);

}  // namespace rondo
