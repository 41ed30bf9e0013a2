#pragma once

#include <optional>

#include "kvxprep/prep_options.hpp"
#include "kvxprep/sound_input.hpp"
#include "sound/loop_search.hpp"

namespace rondo {

// Searches the input's mono signal (mixed as the conversion mixes it, but with samples that
// are not finite as silence) for the loop --find-loop asks for, reading the input again from its
// start as often as the search goes back, and leaves the input at its start. The search ends
// where the input's frames do, short of its declared count too; an input the plan refuses is not
// searched.
std::optional<found_loop> find_input_loop(sound_input& in, const sound_info& info,
                                          const prep_options& options);

}  // namespace rondo
