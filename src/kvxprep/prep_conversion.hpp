#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bank/played_sample.hpp"
#include "kvxprep/conversion_report.hpp"
#include "kvxprep/prep_options.hpp"
#include "kvxprep/set_fit.hpp"
#include "kvxprep/work_buffers.hpp"
#include "platform/placed_outputs.hpp"

namespace rondo {

// One job, from its input to its output: the frame count settled, the loop found, the plan made
// (made again where the input holds fewer frames than counted, the input opened afresh), and the
// plan carried out by the path it chooses, with the warnings of the whole. The paths themselves
// and what they read and write through are in files of their own.

struct conversion_outcome {
  std::vector<std::string> warnings;  // in order
  conversion_report report;           // of the output written
  bool clipped = false;               // among the warnings, one of clipping
};

// Converts one sound file into its .kvx (or, with --wave, into the WAVE file that RONDO turns
// into the same .kvx). A failure is thrown as the one failure type, with its message, and leaves
// no output behind. With --dry-run it stops at the plan: the input is decoded only where the
// plan needs it (to count its frames, to find its loop), nothing is written, and the report and
// the warnings are those the plan gives; what only the samples show (a rough seam, clipping)
// is not known then. With a claim, the output is one of a run's, refused where its name leads to
// an output the run has placed already. With a set's gain (--normalize=set), the samples take
// that gain instead of the one their own peak would give. With a sample of a bank, that sample
// is converted as a mono file of its own would be, `input` naming it in the messages, and the
// output's folder is made where it is missing.
conversion_outcome convert_sound_file(const std::string& input, const std::string& output,
                                      const prep_options& options, work_buffers& work,
                                      const output_claim* claim = nullptr,
                                      std::optional<double> set_gain = std::nullopt,
                                      const played_sample* sample = nullptr);

// What the measure of the rates finds in one input: its rate, the rate its plan takes without
// the set (--rate, the nearest, --fit), and every rate its output can take, from the highest
// down, with the output's bytes and the loss of the conversion, measured on the mono mix of the
// frames the body is made from.
struct rate_analysis {
  std::uint32_t in_rate;
  std::uint32_t planned_rate;
  std::vector<rate_offer> offers;
};

// The first pass of --rate auto and --fit-total over one input. Nothing is written; the input
// fails as its conversion would before the first byte of its output, and the warnings of the
// way are left to the conversion.
rate_analysis analyse_rates(const std::string& input, const prep_options& options,
                            work_buffers& work, const played_sample* sample = nullptr);

// The first pass of --normalize=set over one input: the peak of its mono mix as converted,
// before any gain, as --normalize measures it. Nothing is written; the input fails as its
// conversion would before the first byte of its output. Not for a dry run.
double converted_peak(const std::string& input, const prep_options& options, work_buffers& work,
                      const played_sample* sample = nullptr);

}  // namespace rondo
