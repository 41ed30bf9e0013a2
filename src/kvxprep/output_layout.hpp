#pragma once

#include <cstdint>
#include <vector>

#include "kvxprep/prep_plan.hpp"

namespace rondo {

// The bytes of a plan's output in front of its first sample: the kvx header, or with --wave the
// WAVE file's chunks up to its data. Expects a body whose sizes fit in 32 bits, as the
// conversion checks before it writes.
std::vector<std::uint8_t> output_header(const prep_plan& plan, bool wave);

// The body's bytes, and whether a pad byte follows them (a WAVE data chunk of odd size).
std::uint64_t output_data_size(const prep_plan& plan);
bool output_padded(const prep_plan& plan, bool wave);

// Whether the body's sizes, and with --wave the RIFF size, fit in the 32 bits of their fields.
bool output_fits(const prep_plan& plan, bool wave);

// The fewest bytes any output holds in front of its samples: the kvx header, or with --wave the
// chunks of a WAVE file without a loop.
std::uint64_t smallest_header_size(bool wave);

// Every byte the output of the plan holds.
std::uint64_t output_size(const prep_plan& plan, bool wave);

}  // namespace rondo
