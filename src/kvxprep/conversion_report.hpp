#pragma once

#include <cstdint>
#include <optional>

#include "kvxprep/prep_plan.hpp"

namespace rondo {

// What the output of one input holds, as --verbose and --dry-run tell it.
struct conversion_report {
  std::uint32_t rate;
  std::uint8_t bits;
  std::uint64_t frames;
  std::uint64_t bytes;  // of the whole file
  struct loop_place {
    std::uint64_t start;
    std::uint64_t length;

    friend bool operator==(const loop_place&, const loop_place&) = default;
  };
  std::optional<loop_place> loop;
  // For a loop converted to another rate: how far its pitch moved, in cents, positive when it
  // plays higher. A loop of L frames converted as k repeats of itself becomes
  // L' = round(k × L × r) frames, so it plays at (r × k × L / L') times its frequency.
  std::optional<double> loop_cents;
  std::uint32_t loop_repeats;  // k: 1 without a loop
  // The fade --crossfade auto chose for a rough loop; 0 where it faded none (and for --crossfade
  // MS, which the command line says).
  std::uint32_t crossfade_ms = 0;

  friend bool operator==(const conversion_report&, const conversion_report&) = default;
};

conversion_report report_of(const prep_plan& plan, bool wave);

}  // namespace rondo
