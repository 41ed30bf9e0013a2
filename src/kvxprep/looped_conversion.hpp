#pragma once

#include <optional>

#include "kvxprep/body_writer.hpp"
#include "kvxprep/conversion_measures.hpp"
#include "kvxprep/faded_tail.hpp"
#include "kvxprep/prep_plan.hpp"
#include "kvxprep/sound_input.hpp"
#include "kvxprep/sound_readers.hpp"
#include "kvxprep/work_buffers.hpp"
#include "sound/loop_resampler.hpp"

namespace rondo {

// The path of a plan with a loop converted to another rate: the loop as the periodic signal it
// plays as, and the audio before it on the grid that ends at the loop start, made backwards and
// each block put at its own place. Apart from the streamed path because it reads its input again
// in any order, from a source that seeks or from the spilled mix, as often as needed.

// The peak of a looped conversion at another rate, from the signal as it is measured.
double looped_peak(const prep_plan& plan, mono_source& measured_input,
                   const std::optional<faded_tail>& fade);

// The output from `input_source`, with the peak that normalising needs from `measured_input`.
// At the input's own rate nothing is resampled, and the body streams. Returns where the
// streamed input ended early; the looped source keeps its own end.
ended_at convert_looped(sound_input& in, const prep_plan& plan, mono_source& input_source,
                        mono_source& measured_input, body_writer& out,
                        const std::optional<faded_tail>& fade, conversion_measures& measures,
                        work_buffers& work);

}  // namespace rondo
