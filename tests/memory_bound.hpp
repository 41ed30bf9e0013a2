#pragma once

// Runs one whole conversion in-process and reports how much memory it took at its peak.

#include <cstdio>
#include <optional>

#include "allocation_tracker.hpp"
#include "driver/command_line.hpp"
#include "driver/conversion_run.hpp"
#include "reader_outcome.hpp"

namespace rondo::test {

// Input and output buffers together; nothing in a run may depend on a declared size.
inline constexpr std::size_t run_memory_bound = std::size_t{1280} * 1024;

struct bounded_run {
  std::optional<error_code> error;
  std::size_t peak_bytes;
};

inline bounded_run convert_counting(const std::string& wave) {
  std::FILE* console = std::fopen("/dev/null", "w");
  conversion_state state;
  const command_line files{wave, make_output_name(wave, kvx_extension)};
  reset_allocation_peak();
  const auto error = error_of([&] { run_conversion(files, state, console); });
  const std::size_t peak = peak_allocated_bytes();
  std::fclose(console);
  return {error, peak};
}

}  // namespace rondo::test
