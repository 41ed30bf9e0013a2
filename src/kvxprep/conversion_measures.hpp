#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kvxprep/prep_plan.hpp"
#include "kvxprep/wrap_figures.hpp"
#include "sound/clipping.hpp"
#include "sound/loop_click.hpp"
#include "sound/loop_seam.hpp"

namespace rondo {

// What a conversion measures on the way, for the warnings: the loop's seam at the output rate
// before quantising, the step at its wrap on the levels written (what kvxinfo reads of the
// output), and the samples beyond full scale. Every path feeds the same measures, so that a
// warning means the same whichever path made the output, and its bound is set here once.
struct conversion_measures {
  std::optional<seam_meter> seam;
  std::optional<click_meter> step;
  clip_meter clips;

  explicit conversion_measures(const prep_plan& plan);

  void add_written(std::uint64_t first, std::span<const std::int16_t> levels);
  // The seam is a ratio, measured before the gain; what clips is what the gain made.
  void add(std::uint64_t first, std::span<const double> samples, std::span<const double> gained,
           bool count_clips);

  // Once the whole output is made.
  wrap_figures figures() const;

  // The warnings of what was measured, once the whole output is made: a rough seam, a clicking
  // step, clipping, in that order. `crossfaded` says whether the loop was crossfaded already.
  void add_warnings(const std::string& input, bool crossfaded,
                    std::vector<std::string>& warnings) const;
};

}  // namespace rondo
