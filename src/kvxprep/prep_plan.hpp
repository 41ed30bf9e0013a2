#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "kvx/header_layout.hpp"
#include "kvxprep/prep_options.hpp"
#include "kvxprep/sound_input.hpp"
#include "sound/dither.hpp"
#include "sound/frames.hpp"
#include "sound/mono_signal.hpp"

namespace rondo {

// How one input becomes its output, decided from the file's header and the options before a
// sample is read.
struct prep_plan {
  std::uint32_t in_rate;
  std::uint32_t out_rate;
  sample_width width;
  std::uint32_t channels;
  channel_choice channel;
  // The input frames that make the body: all of them, or those up to the loop's last frame.
  std::uint64_t frames;
  std::optional<source_loop> loop;
  // The whole repeats of the loop converted as its one period, so that its length in output
  // frames keeps its pitch: 1 without a loop.
  std::uint32_t loop_repeats;
  // The gain of the converted samples, or, with normalize, the one that brings their own peak
  // to normalized_peak, measured first.
  double gain;
  bool normalize;
  // The samples pass unchanged (integers of at most the output's width from one channel, at
  // the input's own rate, with a gain of 1 not chosen by a peak): they are copied, not
  // dithered.
  bool exact;
};

// What the plan noticed on the way, for the warnings.
enum class plan_note : std::uint8_t { several_loops, not_forward, loop_outside };

// Why an input cannot be converted with these options.
struct plan_refusal {
  enum class kind : std::uint8_t {
    no_audio,
    rate_out_of_range,
    no_such_channel,
    loop_start_too_late,
    loop_end_outside,
    does_not_fit
  };
  kind what;
  // The input's rate, the channel count, the last frame, or the smallest body size.
  std::uint64_t value = 0;
};

struct planned {
  std::variant<prep_plan, plan_refusal> plan;
  std::vector<plan_note> notes;
};

// The input rates converted: outside them a file is refused before a sample is read, since the
// resampler's work per output frame grows with the ratio (and no recording is made there).
inline constexpr std::uint32_t lowest_input_rate = 1000;
inline constexpr std::uint32_t highest_input_rate = 768000;

constexpr bool accepted_input_rate(std::uint32_t rate) {
  return rate >= lowest_input_rate && rate <= highest_input_rate;
}

// The rates a kvx file takes, from the highest down.
inline constexpr std::array<std::uint32_t, rate_code_table.size()> accepted_rates = [] {
  std::array<std::uint32_t, rate_code_table.size()> rates{};
  std::ranges::transform(rate_code_table, rates.begin(), &rate_entry::sample_rate);
  std::ranges::sort(rates, std::ranges::greater{});
  return rates;
}();

planned make_plan(const sound_info& info, const prep_options& options);

// The frames and loop start that the plan's output holds.
struct output_shape {
  std::uint64_t frames;
  std::optional<std::uint64_t> loop_start;
};
output_shape shape_of(const prep_plan& plan);

}  // namespace rondo
