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

// The path of a plan whose samples pass exactly: integers of at most the output's width pass as
// they are (libsndfile gives them at 16-bit scale), which is what keeps RONDO's own bytes. Apart
// from the other paths because no sample is mixed, resampled or dithered here; only faded frames
// are quantised, once, with the dither of their place in the output. Returns where the input
// ended early.
ended_at copy_exact(sound_input& in, const prep_plan& plan, body_writer& out,
                    const std::optional<faded_tail>& fade, conversion_measures& measures,
                    work_buffers& work);

}  // namespace rondo
