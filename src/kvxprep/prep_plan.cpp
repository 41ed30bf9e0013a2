#include "kvxprep/prep_plan.hpp"

#include <algorithm>
#include <array>

#include "kvx/header_layout.hpp"
#include "kvxprep/output_layout.hpp"
#include "kvxprep/rate_choice.hpp"
#include "sound/frames.hpp"

namespace rondo {

namespace {

// The input's first loop as a region [start, last], if it lies inside the audio. libsndfile's
// end is one past the loop's last frame.
std::optional<source_loop> first_loop(const sound_info& info, std::vector<plan_note>& notes) {
  if (info.loops.empty()) {
    return std::nullopt;
  }
  if (info.loops.size() > 1) {
    notes.push_back(plan_note::several_loops);
  }
  const stored_loop& loop = info.loops.front();
  // The direction is only noted: the region is still used as the loop.
  if (loop.mode == stored_loop::direction::backward ||
      loop.mode == stored_loop::direction::alternating) {
    notes.push_back(plan_note::not_forward);
  }
  // These tests also keep loop.end - 1 from wrapping. A loop that starts inside the audio but runs
  // past it is cut, not dropped: with 1000 frames, start 200 and end 1500 give [200, 999].
  if (loop.end == 0 || loop.start >= loop.end || loop.start >= info.frames) {
    notes.push_back(plan_note::loop_outside);
    return std::nullopt;
  }
  return source_loop{loop.start, std::min(loop.end - 1, info.frames - 1)};
}

// The most repeats of the plan's loop, up to most_loop_repeats, whose output still fits the
// format and the budget of --fit.
std::uint32_t fitting_repeats(prep_plan plan, const prep_options& options) {
  std::uint32_t most = 1;
  for (std::uint32_t repeats = 2; repeats <= most_loop_repeats; ++repeats) {
    plan.loop_repeats = repeats;
    if (!output_fits(plan, options.wave) ||
        (options.fit_bytes && output_data_size(plan) > *options.fit_bytes)) {
      break;
    }
    most = repeats;
  }
  return most;
}

}  // namespace

planned make_plan(const sound_info& info, const prep_options& options) {
  planned result;
  const auto refuse = [&](plan_refusal::kind what, std::uint64_t value = 0) {
    result.plan = plan_refusal{what, value};
    return result;
  };
  if (info.frames == 0 || info.channels == 0 || info.rate == 0) {
    return refuse(plan_refusal::kind::no_audio);
  }
  if (!accepted_input_rate(info.rate)) {
    return refuse(plan_refusal::kind::rate_out_of_range, info.rate);
  }
  if (options.channel && *options.channel >= info.channels) {
    return refuse(plan_refusal::kind::no_such_channel, info.channels);
  }
  const std::uint64_t last = info.frames - 1;
  std::optional<source_loop> loop;
  if (std::holds_alternative<loop_from_input>(options.loop)) {
    loop = first_loop(info, result.notes);
  } else if (const auto* start = std::get_if<std::uint64_t>(&options.loop)) {
    if (*start >= last) {
      return refuse(plan_refusal::kind::loop_start_too_late, last);
    }
    if (options.loop_last) {
      if (*options.loop_last <= *start || *options.loop_last > last) {
        return refuse(plan_refusal::kind::loop_end_outside, last);
      }
      loop = source_loop{*start, *options.loop_last};
    } else {
      // The input's own loop still marks where the region ends, if it ends behind the start.
      std::vector<plan_note> ignored;
      const auto own = first_loop(info, ignored);
      loop = source_loop{*start, own && own->last > *start ? own->last : last};
    }
  }
  if (loop && options.keep_tail) {
    loop->last = last;
  }

  prep_plan plan{};
  plan.in_rate = info.rate;
  plan.width = options.bits             ? static_cast<sample_width>(*options.bits)
               : info.integer_bits == 8 ? sample_width::bits8
                                        : sample_width::bits16;
  plan.channels = info.channels;
  plan.channel = options.channel;
  plan.frames = loop ? loop->last + 1 : info.frames;
  plan.loop = loop;
  plan.loop_repeats = 1;
  // A set's first pass measures each input's peak as --normalize does.
  plan.normalize = options.normalize || options.normalize_set;
  plan.gain = options.gain_db ? gain_factor(*options.gain_db) : 1.0;
  plan.out_rate = options.rate.value_or(nearest_rate(accepted_rates, info.rate));
  if (options.fit_bytes) {
    const rate_fit fit =
        fit_rate(accepted_rates, plan.out_rate, info.rate, body_source{plan.frames, plan.loop},
                 bytes_per_sample(plan.width), *options.fit_bytes);
    if (!fit.rate) {
      return refuse(plan_refusal::kind::does_not_fit, fit.bytes);
    }
    plan.out_rate = *fit.rate;
  }
  // Too few frames for even one at the output's rate: an empty .kvx would play nothing.
  if (shape_of(plan).frames == 0) {
    return refuse(plan_refusal::kind::no_audio);
  }
  // More repeats only where one misses the bound, so that every other output keeps its bytes;
  // an output too large at one repeat is refused as it always was.
  if (plan.loop && output_fits(plan, options.wave)) {
    plan.loop_repeats = tune_loop(loop_length(*plan.loop), plan.in_rate, plan.out_rate,
                                  options.loop_cents, fitting_repeats(plan, options))
                            .repeats;
  }
  const bool one_channel = info.channels == 1 || options.channel.has_value();
  plan.exact = info.integer_bits != 0 &&
               info.integer_bits <= static_cast<std::uint32_t>(plan.width) && one_channel &&
               plan.out_rate == plan.in_rate && !plan.normalize && plan.gain == 1.0;
  result.plan = plan;
  return result;
}

output_shape shape_of(const prep_plan& plan) {
  if (plan.loop) {
    const loop_layout layout =
        converted_loop(*plan.loop, plan.in_rate, plan.out_rate, plan.loop_repeats);
    return {layout.start + layout.length, layout.start};
  }
  return {scaled_frames(plan.frames, plan.in_rate, plan.out_rate), std::nullopt};
}

}  // namespace rondo
