#pragma once

#include <optional>

#include "kvxprep/body_writer.hpp"
#include "kvxprep/conversion_measures.hpp"
#include "kvxprep/faded_tail.hpp"
#include "kvxprep/prep_plan.hpp"
#include "kvxprep/sound_input.hpp"
#include "kvxprep/sound_readers.hpp"
#include "kvxprep/work_buffers.hpp"

namespace rondo {

// The path of a plan read once in order: mixed, faded, resampled and quantised block by block,
// in memory that does not grow with the file. A loop at the input's own rate takes it too, since
// nothing there needs reading again.

// The peak of the converted signal before any gain, which --normalize brings to
// normalized_peak, or where the input ended early.
struct measured_peak {
  double peak = 0.0;
  ended_at ended;
};

// The peak of a streamed conversion, in a pass of its own. Leaves the input at its start.
measured_peak streamed_peak(sound_input& in, const prep_plan& plan,
                            const std::optional<faded_tail>& fade, work_buffers& work);

// The output, written in order. Normalising takes a first pass that only finds the peak.
// Returns where the input ended early.
ended_at convert_streamed(sound_input& in, const prep_plan& plan, body_writer& out,
                          const std::optional<faded_tail>& fade, conversion_measures& measures,
                          work_buffers& work);

}  // namespace rondo
