#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "driver/conversion_state.hpp"
#include "wave/input_stream.hpp"

namespace rondo {

struct rate_entry {
  std::uint32_t sample_rate;
  std::uint16_t rate_code;
};

// The sample rates a kvx file can hold, in the order they are compared. Rates match exactly.
inline constexpr std::array<rate_entry, 11> rate_code_table{{
    {31250, 10},
    {23810, 9},
    {15630, 8},
    {4135, 7},
    {5512, 6},
    {8270, 5},
    {11025, 4},
    {16540, 3},
    {22050, 2},
    {33075, 1},
    {44100, 0},
}};

std::optional<std::uint16_t> rate_code_for(std::uint32_t sample_rate);

// Reads the RIFF header and the format chunk, accepts only mono linear PCM of 8 or 16 bits at
// a rate of the table (errors 4 to 7, in that order), takes a loop from the sampler chunk and
// announces the loop in force on the console.
void analyse_input(input_stream& in, conversion_state& state, std::FILE* console);

}  // namespace rondo
