#pragma once

// A sample bank among a run's inputs: the samples it plays, each to be converted as a mono file
// of its own would be, with the name its output takes, and what its reader found wrong.

#include <string>
#include <string_view>
#include <vector>

#include "bank/bank_names.hpp"
#include "bank/played_sample.hpp"
#include "kvxprep/prep_options.hpp"

namespace rondo {

struct bank_sample {
  played_sample sample;
  // Its output's own name without the extension: the sample's number in at least four digits,
  // its name made safe for every file system, and " (2)", " (3)", ... for a sample played in
  // more than one way ("0012 Piano C4 (2)").
  std::string stem;
};

struct bank_contents {
  std::vector<bank_sample> samples;  // in the bank's order, those --pick takes
  // What keeps the bank from being converted as its maker wrote it: a bank that cannot be read
  // or listed, a sample or region left out. Each a line naming the bank (or the SFZ file and
  // line), printed whatever --quiet says.
  std::string errors;
  // What was left out or read another way on purpose (a ROM sample, a generator, a loop that
  // lies outside what is played), and under --verbose the SFZ opcodes that have no part in the
  // conversion: warnings, which --quiet silences.
  std::string warnings;
  // SFZ: the sound files the samples are read from, each once, as inputs of the run.
  std::vector<std::string> sample_files;
};

// Reads the bank's listing (never its sample data): a bank that cannot be read or listed gives
// no sample and its failure among the errors.
bank_contents read_bank(const std::string& bank, bank_format format, const prep_options& options);

// The name messages give a sample of a bank: the bank's and the output's own, "B.sf2:0012 Piano".
std::string bank_sample_name(std::string_view bank, std::string_view stem);

// Whether a shell wildcard (* any run, ? one character, [abc], [a-z] and [!abc] one of a set)
// matches the whole text, letters in any case.
bool wildcard_matches(std::string_view pattern, std::string_view text);

}  // namespace rondo
