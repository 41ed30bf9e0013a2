#pragma once

// Runs one whole conversion in-process and reports how much memory it took at its peak.

#include <cstdio>

#include <string>
#include <string_view>
#include <vector>

#include "rondo/conversion_run.hpp"
#include "support/allocation_tracker.hpp"

namespace rondo::test {

// Input and output buffers together; nothing in a run may depend on a declared size.
inline constexpr std::size_t run_memory_bound = std::size_t{1280} * 1024;

struct bounded_run {
  int exit_status;
  std::size_t peak_bytes;
};

// Where a counted run's messages go: nowhere.
inline std::FILE* open_null_console() {
#ifdef _WIN32
  return std::fopen("NUL", "w");
#else
  return std::fopen("/dev/null", "w");
#endif
}

inline bounded_run convert_counting(const std::string& wave) {
  std::FILE* console = open_null_console();
  const std::vector<std::string_view> arguments{wave};
  reset_allocation_peak();
  const int status = run_rondo(arguments, console);
  const std::size_t peak = peak_allocated_bytes();
  std::fclose(console);
  return {status, peak};
}

}  // namespace rondo::test
