#pragma once

#include <cstdint>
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

// The buffers a conversion works in, kept from one file to the next by the caller, one set per
// thread: memory that the system has backed once is used again, instead of fresh pages for every
// block and every file. They belong to the caller's scope, never to a thread_local: with
// mingw-w64's threads a thread_local's destructor runs after the thread's storage for it has
// been freed, and a heap written through freed memory brought kvxprep.exe down as it ended.
struct work_buffers {
  std::vector<double> interleaved;
  std::vector<std::int16_t> interleaved_levels;
  std::vector<double> mono;
  std::vector<std::int16_t> mono_levels;
  std::vector<double> scaled;
  std::vector<std::int16_t> levels;
  std::vector<std::uint8_t> bytes;
};

// Converts one sound file into its .kvx (or, with --wave, into the WAVE file that RONDO turns
// into the same .kvx). A failure is thrown as the one failure type, with its message, and leaves
// no output behind. With --dry-run it stops at the plan: the input is decoded only where the
// plan needs it (to count its frames, to find its loop), nothing is written, and the report and
// the warnings are those the plan gives; what only the samples show (a rough seam, clipping)
// is not known then. With a claim, the output is one of a run's, refused where its name leads to
// an output the run has placed already.
conversion_outcome convert_sound_file(const std::string& input, const std::string& output,
                                      const prep_options& options, work_buffers& work,
                                      const output_claim* claim = nullptr);

}  // namespace rondo
