#pragma once

#include <string>
#include <vector>

#include "kvxprep/conversion_report.hpp"
#include "kvxprep/prep_options.hpp"
#include "util/placed_outputs.hpp"

namespace rondo {

struct conversion_outcome {
  std::vector<std::string> warnings;  // in order
  conversion_report report;           // of the output written
};

// Converts one sound file into its .kvx (or, with --wave, into the WAVE file that RONDO turns
// into the same .kvx). A failure is thrown as the one failure type, with its message, and leaves
// no output behind. With --dry-run it stops at the plan: the input is decoded only where the
// plan needs it (to count its frames, to find its loop), nothing is written, and the report and
// the warnings are those the plan gives; what only the samples show (a rough seam, clipping)
// is not known then. With a claim, the output is one of a run's, refused where its name leads to
// an output the run has placed already.
conversion_outcome convert_sound_file(const std::string& input, const std::string& output,
                                      const prep_options& options,
                                      const output_claim* claim = nullptr);

}  // namespace rondo
