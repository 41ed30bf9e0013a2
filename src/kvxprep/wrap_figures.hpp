#pragma once

#include <algorithm>
#include <optional>

#include "sound/loop_click.hpp"
#include "sound/loop_seam.hpp"

namespace rondo {

// A loop's seam at the output rate above this is worth a warning: the two sides of the wrap
// differ by more than the loop's own level, a thump once a repeat. An evolving tone (vibrato, a
// slow decay) reads -10 dB from a smooth loop, so a lower bound names loops that play well.
inline constexpr double rough_seam_db = 0.0;
// A step at the wrap above this is a click worth a warning: the wrap bends twice as sharply as
// the loop does anywhere but in its rarest moments.
inline constexpr double clicking_step_db = 6.0;
// The fade --crossfade auto chooses brings the step to the figure of a clean wrap, below the
// warning's bound, which leaves room for a recording's rare moments.
inline constexpr double smooth_step_db = clean_click_db;

// The two figures of a loop's wrap as written; undefined where the measure has none.
struct wrap_figures {
  std::optional<double> seam_db;
  std::optional<double> step_db;

  // The wrap clicks or thumps: what --crossfade auto fades.
  bool rough() const {
    return (seam_db && *seam_db > rough_seam_db) || (step_db && *step_db > smooth_step_db);
  }
  // How far the worse of the two lies above its bound, for the fade that comes nearest where
  // none makes the wrap smooth.
  double roughness() const {
    return std::max(seam_db.value_or(seam_floor_db) - rough_seam_db,
                    step_db.value_or(seam_floor_db) - smooth_step_db);
  }
};

}  // namespace rondo
