#pragma once

#include <cstdint>

#include "base/failure.hpp"

namespace rondo {

// RONDO's numbered errors; the number is the exit status. A premature end is the one that
// kvx2wav shares.
enum class error_code : std::uint8_t {
  not_wave = 1,
  no_fmt_chunk = 2,
  usage = 3,
  not_linear_pcm = 4,
  not_mono = 5,
  unsupported_width = 6,
  unsupported_rate = 7,
  no_data_chunk = 8,
  name_too_long = 10,
  premature_end = premature_end_status,
};

// The failure that a numbered error ends the run with: its text and its status.
failure rondo_failure(error_code code);

[[noreturn]] void report_error(error_code code);

}  // namespace rondo
