#include "kvxprep/prep_conversion.hpp"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/failure.hpp"
#include "kvxprep/body_writer.hpp"
#include "kvxprep/conversion_measures.hpp"
#include "kvxprep/conversion_report.hpp"
#include "kvxprep/exact_copy.hpp"
#include "kvxprep/faded_tail.hpp"
#include "kvxprep/loop_finding.hpp"
#include "kvxprep/looped_conversion.hpp"
#include "kvxprep/output_layout.hpp"
#include "kvxprep/prep_messages.hpp"
#include "kvxprep/prep_plan.hpp"
#include "kvxprep/prep_status.hpp"
#include "kvxprep/sound_input.hpp"
#include "kvxprep/sound_readers.hpp"
#include "kvxprep/streamed_conversion.hpp"
#include "platform/directory.hpp"
#include "platform/file_identity.hpp"
#include "platform/path_text.hpp"
#include "sound/loop_crossfade.hpp"
#include "sound/rate_loss.hpp"
#include "text/file_errors.hpp"

namespace rondo {

namespace {

// A file whose data is damaged from its first frame holds no audio that decodes: the damage is
// named instead.
[[noreturn]] void refuse(const plan_refusal& refusal, const std::string& input,
                         const sound_input& in, const prep_options& options) {
  switch (refusal.what) {
    case plan_refusal::kind::no_audio:
      if (const auto damage = in.damage()) {
        report_failure(kvxprep_some_failed, prep_messages::not_a_sound_file(input, damage->reason));
      }
      report_failure(kvxprep_some_failed, prep_messages::no_audio(input));
    case plan_refusal::kind::rate_out_of_range:
      report_failure(kvxprep_some_failed, prep_messages::rate_out_of_range(
                                              input, static_cast<std::uint32_t>(refusal.value),
                                              lowest_input_rate, highest_input_rate));
    case plan_refusal::kind::no_such_channel:
      report_failure(kvxprep_some_failed,
                     prep_messages::no_such_channel(
                         input, static_cast<std::uint32_t>(refusal.value), *options.channel + 1));
    case plan_refusal::kind::loop_end_outside:
      report_failure(kvxprep_some_failed,
                     prep_messages::loop_end_outside(input, std::get<std::uint64_t>(options.loop),
                                                     *options.loop_last, refusal.value));
    case plan_refusal::kind::loop_start_too_late:
      report_failure(kvxprep_some_failed,
                     prep_messages::loop_start_too_late(
                         input, std::get<std::uint64_t>(options.loop), refusal.value));
    case plan_refusal::kind::does_not_fit:
      break;
  }
  report_failure(kvxprep_some_failed,
                 prep_messages::does_not_fit(input, *options.fit_bytes, refusal.value));
}

// The warning of an input that gave fewer frames than it declares: where its last declared frame
// is there but a read met damaged data before it, ended early at the damage; else cut short.
std::string ended_warning(const std::string& input, const sound_input& in, std::uint64_t frames,
                          bool holds_last) {
  if (const auto damage = in.damage(); damage && holds_last) {
    return prep_messages::ended_early(input, damage->frame, damage->reason);
  }
  return prep_messages::cut_short(input, frames);
}

// The end of a dry run: what a real run would report that the names show (the output layer
// refuses a folder, and the input itself, as the output), the warning of an input that ended
// early, and the report.
conversion_outcome planned_only(const std::string& output, const sound_input& in,
                                const prep_plan& plan, const prep_options& options,
                                std::vector<std::string> warnings,
                                std::optional<std::string> ended) {
  const std::optional<file_identity> input_file = in.identity();
  if (is_directory(output) || (input_file && identify_named(output) == input_file)) {
    report_file_error(file_error::output_not_opened, output);
  }
  if (ended) {
    warnings.push_back(std::move(*ended));
  }
  return {std::move(warnings), report_of(plan, options.wave)};
}

// Where the file's size does not bound the frames it declares, the count stands only if the last
// declared frame is there to read (a read that then ends early starts the conversion again);
// otherwise the frames are counted into `info`. A mix that cannot be read again exactly is kept
// aside in `spill` for a loop to read in its own order. The declared count bounds what is used,
// as it always has. A loop, found or given, is read by seeking, and a decoder may seek past
// damaged data that a read in order ends at: there the frames are counted in order first.
struct settled_count {
  bool counted_fewer = false;  // fewer frames than declared were counted
  bool holds_last = false;     // the last declared frame is there, whatever lies before it
};

settled_count settle_frame_count(const std::string& input, const played_sample* sample,
                                 sound_input& in, sound_info& info, const prep_options& options,
                                 std::optional<spilled_source>* spill, work_buffers& work) {
  if (in.count_bounded_by_size() || info.channels == 0 || !accepted_input_rate(info.rate)) {
    return {};
  }
  const bool channel_exists = !options.channel || *options.channel < info.channels;
  const bool may_loop =
      std::holds_alternative<std::uint64_t>(options.loop) || options.find_loop.has_value() ||
      (std::holds_alternative<loop_from_input>(options.loop) && !info.loops.empty());
  // A dry run, and the measure of the rates, count wherever a conversion would, but keep
  // nothing aside.
  const bool spills = !in.seeks_exactly() && may_loop && channel_exists;
  if (spills && spill != nullptr) {
    spill->emplace(input);
  }
  const bool holds_last =
      !spills && info.frames > 0 && sound_input(input, sample).holds_frame(info.frames - 1);
  if (holds_last && !may_loop) {
    return {false, true};
  }
  const std::uint64_t counted =
      count_frames(in, info.channels, channel_exists ? options.channel : std::nullopt,
                   spill != nullptr && *spill ? &**spill : nullptr, work);
  const bool counted_fewer = counted < info.frames;
  if (counted_fewer || info.frames == 0) {
    info.frames = counted;
  }
  return {counted_fewer, holds_last};
}

// The input read as far as its plan needs: the frame count settled, and the loop found where
// --find-loop asks for one, with the warnings of the way.
settled_count prepare(const std::string& input, const played_sample* sample, sound_input& in,
                      sound_info& info, const prep_options& options,
                      std::optional<spilled_source>* spill, std::vector<std::string>& warnings,
                      work_buffers& work) {
  const settled_count settled = settle_frame_count(input, sample, in, info, options, spill, work);
  if (options.find_loop && options.find_loop->range && info.frames > 0) {
    const auto [from, to] = *options.find_loop->range;
    if (from >= info.frames) {
      report_failure(kvxprep_some_failed,
                     prep_messages::search_range_outside(input, from, to, info.frames - 1));
    }
    if (to >= info.frames) {
      warnings.push_back(prep_messages::search_range_shortened(input, from, to, info.frames - 1));
    }
  }
  if (options.find_loop) {
    // The loop found is the input's only loop, and none found leaves it none.
    const std::optional<found_loop> found = find_input_loop(in, info, options);
    info.loops.clear();
    if (found) {
      info.loops.push_back({stored_loop::direction::forward, found->start, found->last + 1});
      warnings.push_back(
          prep_messages::loop_found(input, found->start, found->last, found->seam_db));
    } else {
      warnings.push_back(prep_messages::no_loop_found(input));
    }
  }
  return settled;
}

std::string note_text(plan_note note, const std::string& input, std::size_t loops) {
  switch (note) {
    case plan_note::several_loops:
      return prep_messages::several_loops(input, loops);
    case plan_note::not_forward:
      return prep_messages::not_forward(input);
    case plan_note::loop_outside:
      break;
  }
  return prep_messages::loop_outside(input);
}

// The peak that the plan's first pass of normalising finds, on the path its conversion takes.
measured_peak plan_peak(sound_input& in, const prep_plan& plan, spilled_source* spill,
                        const std::optional<faded_tail>& fade, work_buffers& work) {
  if (!plan.loop || plan.in_rate == plan.out_rate) {
    return streamed_peak(in, plan, fade, work);
  }
  if (spill != nullptr) {
    return {looped_peak(plan, *spill, fade), std::nullopt};
  }
  seeking_source source(in, plan, work);
  measured_source measured(source);
  const double peak = looped_peak(plan, measured, fade);
  return {peak, source.ended()};
}

// Where a conversion's work goes: into its output; with `peak`, only into the peak of the
// plan's first pass (a set's); with `figures`, only into the figures of the loop's wrap as the
// output would have it. Only the first writes anything.
struct conversion_target {
  const std::string& output;
  const output_claim* claim;
  double* peak;
  wrap_figures* figures = nullptr;
  bool makes_folder = false;  // the output's folder is made if missing
};

// The plan carried out into `output`, with the warnings of what was measured on the way. Where
// the input ended before the frames the plan counted on, returns that end instead: no byte is
// made up for frames the file does not hold, and the unfinished output is dropped unclosed.
ended_at write_output(const std::string& input, const conversion_target& target, sound_input& in,
                      const prep_plan& plan, const prep_options& options, spilled_source* spill,
                      std::uint64_t fade_frames, conversion_outcome& outcome, work_buffers& work) {
  const std::string& output = target.output;
  std::vector<std::string>& warnings = outcome.warnings;
  std::optional<faded_tail> fade;
  if (fade_frames > 0 && spill != nullptr) {
    fade.emplace(*spill, *plan.loop, fade_frames, input);
  } else if (fade_frames > 0) {
    seeking_source source(in, plan, work);
    fade.emplace(source, *plan.loop, fade_frames, input);
    in.rewind();
    if (const ended_at ended = source.ended()) {
      return ended;
    }
  }
  if (target.peak != nullptr) {
    const measured_peak measured = plan_peak(in, plan, spill, fade, work);
    *target.peak = measured.peak;
    return measured.ended;
  }
  const bool writes = target.figures == nullptr;
  // Under --output-dir a folder of the input tree, and a bank's folder, is made only for an
  // output that goes in.
  if (writes && ((options.recursive && options.output_dir) || target.makes_folder)) {
    make_directories(folder_of(output));
  }
  body_writer out = writes ? body_writer(output, in, plan, options.wave, target.claim, work.bytes)
                           : body_writer(work.bytes);
  conversion_measures measures(plan);
  ended_at ended;
  if (plan.exact) {
    ended = copy_exact(in, plan, out, fade, measures, work);
  } else if (plan.loop && spill != nullptr) {
    // The spilled mix holds the samples as they are written.
    ended = convert_looped(in, plan, *spill, *spill, out, fade, measures, work);
  } else if (plan.loop) {
    seeking_source source(in, plan, work);
    measured_source measured(source);
    ended = convert_looped(in, plan, source, measured, out, fade, measures, work);
    if (!ended) {
      ended = source.ended();
    }
  } else {
    ended = convert_streamed(in, plan, out, fade, measures, work);
  }
  if (ended) {
    return ended;
  }
  if (!writes) {
    *target.figures = measures.figures();
    return std::nullopt;
  }
  if (const std::uint64_t samples = non_finite_samples(in, plan, work); samples > 0) {
    warnings.push_back(prep_messages::not_finite(input, samples));
  }
  out.close();
  measures.add_warnings(input, fade_frames > 0, warnings);
  outcome.clipped = measures.clips.clipped() > 0;
  return std::nullopt;
}

// The fades --crossfade auto tries, shortest first: from about a period of a low note to the
// longest a hand-made loop is usually faded over.
constexpr std::uint32_t auto_fades_ms[] = {5, 10, 20, 50, 100, 200};

// What --crossfade auto chose for a loop: the figures of its wrap unfaded, and where they are
// rough the fade that made them smooth, or else the one that came nearest (with the longest
// tried).
struct fade_choice {
  wrap_figures unfaded;
  std::uint32_t ms = 0;
  std::uint64_t frames = 0;
  wrap_figures faded;
  std::optional<std::uint32_t> longest_tried;  // where none made the wrap smooth
};

// Converts the plan for its figures only, unfaded and then with each fade that fits within the
// loop's half and the audio before it, until one makes the wrap smooth. Returns where the input
// ended short of the plan instead, as write_output does.
ended_at choose_fade(const std::string& input, sound_input& in, const prep_plan& plan,
                     const prep_options& options, spilled_source* spill, fade_choice& choice,
                     work_buffers& work) {
  const auto figures_of = [&](std::uint64_t frames, wrap_figures& figures) {
    conversion_outcome unused;
    const conversion_target measuring{input, nullptr, nullptr, &figures};
    const ended_at ended =
        write_output(input, measuring, in, plan, options, spill, frames, unused, work);
    in.rewind();
    return ended;
  };
  if (const ended_at ended = figures_of(0, choice.unfaded); ended || !choice.unfaded.rough()) {
    return ended;
  }
  const std::uint64_t most = std::min(plan.loop->start, loop_length(*plan.loop) / 2);
  std::optional<double> nearest;
  for (const std::uint32_t ms : auto_fades_ms) {
    const std::uint64_t frames = crossfade_frames(ms, plan.in_rate);
    if (frames > most) {
      break;
    }
    if (frames == 0) {
      continue;
    }
    wrap_figures figures;
    if (const ended_at ended = figures_of(frames, figures)) {
      return ended;
    }
    choice.longest_tried = ms;
    if (!nearest || figures.roughness() < *nearest) {
      nearest = figures.roughness();
      choice.ms = ms;
      choice.frames = frames;
      choice.faded = figures;
    }
    if (!figures.rough()) {
      choice.longest_tried.reset();
      break;
    }
  }
  return std::nullopt;
}

// One input converted into the target, with the set's gain where one is given.
conversion_outcome convert(const std::string& input, const played_sample* sample,
                           const conversion_target& target, const prep_options& options,
                           std::optional<double> set_gain, work_buffers& work) {
  sound_input in(input, sample);
  sound_info info = in.info();
  conversion_outcome outcome;
  std::vector<std::string>& warnings = outcome.warnings;
  std::optional<spilled_source> spill;
  const auto [counted_fewer, holds_last] =
      prepare(input, sample, in, info, options, options.dry_run ? nullptr : &spill, warnings, work);
  // A try after the first plans again with the frames the input turned out to hold; what the
  // first plan said of the options stands, and is not said twice.
  for (bool first_try = true;; first_try = false) {
    const planned result = make_plan(info, options);
    if (first_try) {
      for (const plan_note note : result.notes) {
        warnings.push_back(note_text(note, input, info.loops.size()));
      }
    }
    if (const auto* refusal = std::get_if<plan_refusal>(&result.plan)) {
      refuse(*refusal, input, in, options);
    }
    prep_plan plan = std::get<prep_plan>(result.plan);
    // The set's gain stands for the one this input's own peak would give.
    if (set_gain) {
      plan.normalize = false;
      plan.gain = *set_gain;
    }
    if (!output_fits(plan, options.wave)) {
      report_failure(kvxprep_some_failed, prep_messages::too_large(input));
    }
    std::uint64_t fade_frames = 0;
    if (options.crossfade_ms && plan.loop) {
      const std::uint64_t wanted = crossfade_frames(*options.crossfade_ms, plan.in_rate);
      fade_frames = fitting_crossfade(wanted, plan.loop->start, loop_length(*plan.loop));
      if (first_try && fade_frames < wanted) {
        warnings.push_back(prep_messages::crossfade_shortened(input, wanted, fade_frames));
      }
    } else if ((options.crossfade_ms || options.crossfade_auto) && !plan.loop && first_try) {
      warnings.push_back(prep_messages::crossfade_without_loop(input));
    }
    // The dry run converts nothing, so it cannot tell whether the wrap is rough.
    fade_choice chosen;
    if (options.crossfade_auto && plan.loop && !options.dry_run) {
      if (const ended_at ended =
              choose_fade(input, in, plan, options, spill ? &*spill : nullptr, chosen, work)) {
        info.frames = *ended;
        continue;
      }
      fade_frames = chosen.frames;
    }
    // Said of the plan carried out, which a try after the first may change.
    const auto tuning_warning = [&] {
      const conversion_report report = report_of(plan, options.wave);
      if (report.loop_cents && std::fabs(*report.loop_cents) > options.loop_cents) {
        warnings.push_back(
            prep_messages::out_of_tune(input, *report.loop_cents, report.loop_repeats));
      }
    };
    if (options.dry_run) {
      tuning_warning();
      return planned_only(target.output, in, plan, options, std::move(warnings),
                          counted_fewer || in.declares_more() || in.damage()
                              ? std::optional(ended_warning(input, in, info.frames, holds_last))
                              : std::nullopt);
    }
    const std::size_t measured_from = warnings.size();
    if (const ended_at ended =
            write_output(input, target, in, plan, options, spill ? &*spill : nullptr, fade_frames,
                         outcome, work)) {
      info.frames = *ended;
      in.rewind();
      continue;
    }
    // Before what was measured of the faded wrap.
    if (chosen.frames > 0 && target.peak == nullptr) {
      warnings.insert(warnings.begin() + static_cast<std::ptrdiff_t>(measured_from),
                      prep_messages::auto_crossfade(input, chosen.ms, chosen.longest_tried,
                                                    chosen.unfaded, chosen.faded));
    }
    tuning_warning();
    // A body that ends at the loop reads fewer frames than the file holds: only a file that
    // ended early, declares more than it holds, or has damaged data is cut short.
    if (!first_try || counted_fewer || in.declares_more() || in.damage()) {
      warnings.push_back(ended_warning(input, in, info.frames, holds_last));
    }
    outcome.report = report_of(plan, options.wave);
    outcome.report.crossfade_ms = chosen.ms;
    return outcome;
  }
}

}  // namespace

conversion_outcome convert_sound_file(const std::string& input, const std::string& output,
                                      const prep_options& options, work_buffers& work,
                                      const output_claim* claim, std::optional<double> set_gain,
                                      const played_sample* sample) {
  return convert(input, sample, {output, claim, nullptr, nullptr, sample != nullptr}, options,
                 set_gain, work);
}

rate_analysis analyse_rates(const std::string& input, const prep_options& options,
                            work_buffers& work, const played_sample* sample) {
  sound_input in(input, sample);
  sound_info info = in.info();
  // The conversion says what the way there finds.
  std::vector<std::string> said;
  prepare(input, sample, in, info, options, nullptr, said, work);
  std::optional<rate_loss_meter> meter;
  for (;;) {
    const planned result = make_plan(info, options);
    if (const auto* refusal = std::get_if<plan_refusal>(&result.plan)) {
      refuse(*refusal, input, in, options);
    }
    const prep_plan& plan = std::get<prep_plan>(result.plan);
    if (!output_fits(plan, options.wave)) {
      report_failure(kvxprep_some_failed, prep_messages::too_large(input));
    }
    if (!meter) {
      // Samples that are not finite move no figure, as in every other measure.
      meter.emplace(plan.in_rate);
      mono_reading reading{work, non_finite_rule::measured};
      const std::uint64_t read = read_mono<double>(
          in, plan, reading, [&](std::span<const double> block) { meter->add(block); });
      // An input that ends early is planned again with the frames it holds, all measured.
      if (const ended_at ended = short_of(plan, read)) {
        info.frames = *ended;
        continue;
      }
    }
    rate_analysis analysis{.in_rate = plan.in_rate, .planned_rate = plan.out_rate, .offers = {}};
    for (const std::uint32_t rate : accepted_rates) {
      prep_options at = options;
      at.rate = rate;
      at.rate_auto.reset();
      at.fit_bytes.reset();
      const planned offered = make_plan(info, at);
      const auto* offered_plan = std::get_if<prep_plan>(&offered.plan);
      if (offered_plan != nullptr && output_fits(*offered_plan, options.wave)) {
        analysis.offers.push_back(
            {rate, output_size(*offered_plan, options.wave), meter->loss_db(rate)});
      }
    }
    return analysis;
  }
}

double converted_peak(const std::string& input, const prep_options& options, work_buffers& work,
                      const played_sample* sample) {
  double peak = 0.0;
  const std::string no_output;
  convert(input, sample, {no_output, nullptr, &peak}, options, std::nullopt, work);
  return peak;
}

}  // namespace rondo
