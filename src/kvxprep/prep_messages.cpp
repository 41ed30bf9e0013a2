#include "kvxprep/prep_messages.hpp"

#include <algorithm>
#include <limits>

#include "base/number_text.hpp"
#include "kvxprep/prep_texts.hpp"
#include "kvxprep/rate_list_text.hpp"
#include "program/version_text.hpp"
#include "text/message_text.hpp"
#include "text/messages.hpp"
#include "text/sentence.hpp"
#include "wording/kvx_problem_text.hpp"

namespace rondo::prep_messages {

using namespace prep_texts;

namespace {

// Returns a view of one of the constants above, which last as long as the program, so the caller
// may keep it without a copy.
std::string_view reason_text(library_reason reason) {
  // There is no default, so a compiler that checks switches over enumerations can point out a
  // reason added without a case. The last reason leaves the switch, and the return behind it also
  // gives a text for a value outside the enumeration.
  switch (reason) {
    case library_reason::unknown_format:
      return unknown_format_reason;
    case library_reason::malformed:
      return malformed_reason;
    case library_reason::unsupported_encoding:
      return unsupported_encoding_reason;
    case library_reason::system_error:
      return system_error_reason;
    case library_reason::not_decodable:
      return not_decodable_reason;
    case library_reason::out_of_memory:
      return out_of_memory_reason;
    case library_reason::processing_failed:
      break;
  }
  return processing_failed_reason;
}

// An option's explanation in the usage; the rate's has a place for the accepted rates, and one
// where its second part starts on a line of its own, under the explanations' column.
std::string help_text(const sentence_form& help) {
  if (help.names.empty()) {
    return fill(help, {});
  }
  const std::string next_line = std::string("\n").append(usage_help_column, ' ');
  return fill(help, {text_at("rates", accepted_rate_list.view()), text_at("next_line", next_line)});
}

// The sign a peak above full scale shows.
std::string signed_peak(double peak_dbfs) {
  return std::string(peak_dbfs > 0.0 ? "+" : "").append(decimal_text(peak_dbfs, 1));
}

// The pitch a loop moved by, with the sign of a move up.
std::string signed_cents(double cents) {
  const std::string text = decimal_text(cents, 2);
  return text.starts_with('-') || text == "0.00" ? text : "+" + text;
}

// "  -r, --rate HZ" and the spaces up to the explanations' column, or a line of its own where
// it reaches that column.
std::string option_names(const prep_option& o) {
  std::string names = o.letter != '\0' ? std::string("  -").append(1, o.letter).append(", --")
                                       : std::string("      --");
  names.append(o.name);
  if (o.argument == option_argument::required) {
    names.append(" ").append(o.value_name);
  } else if (o.argument == option_argument::optional) {
    names.append("[=").append(o.value_name).append("]");
  }
  if (names.size() < usage_help_column) {
    return names.append(usage_help_column - names.size(), ' ');
  }
  return names.append("\n").append(usage_help_column, ' ');
}

}  // namespace

std::string usage() {
  std::string text(usage_line.view());
  for (const prep_option& o : prep_option_table()) {
    text.append(option_names(o)).append(help_text(o.help())).append("\n");
  }
  return text;
}

std::string version() {
  return version_text("kvxprep");
}

std::string missing_output_dir(std::string_view dir) {
  return fill(messages::folder_not_found, {name_at("folder", dir)});
}

std::string not_a_sound_file(std::string_view name, library_reason reason) {
  return fill(not_sound, {name_at("file", name), text_at("reason", reason_text(reason))});
}

std::string no_audio(std::string_view name) {
  return fill(no_audio_text, {name_at("file", name)});
}

std::string no_such_channel(std::string_view name, std::uint32_t channels, std::uint32_t asked) {
  return fill(channel_refused,
              {name_at("file", name), number_at("count", channels),
               words_at("channels", channels_word, channels), number_at("asked", asked)});
}

std::string loop_start_too_late(std::string_view name, std::uint64_t start, std::uint64_t last) {
  return fill(loop_start_late,
              {name_at("file", name), number_at("start", start), number_at("last", last)});
}

std::string loop_end_outside(std::string_view name, std::uint64_t start, std::uint64_t end,
                             std::uint64_t last) {
  return fill(loop_end_refused, {name_at("file", name), number_at("end", end),
                                 number_at("start", start), number_at("last", last)});
}

std::string search_range_outside(std::string_view name, std::uint64_t from, std::uint64_t to,
                                 std::uint64_t last) {
  return fill(range_outside, {name_at("file", name), number_at("from", from), number_at("to", to),
                              number_at("last", last)});
}

std::string does_not_fit(std::string_view name, std::uint64_t budget, std::uint64_t smallest) {
  return fill(not_fitting,
              {name_at("file", name), number_at("budget", budget),
               words_at("bytes", kvx_messages::bytes, budget), number_at("smallest", smallest)});
}

std::string set_does_not_fit(std::uint64_t budget, std::uint64_t smallest) {
  return fill(set_not_fitting,
              {number_at("budget", budget), words_at("bytes", kvx_messages::bytes, budget),
               number_at("smallest", smallest)});
}

std::string too_large(std::string_view name) {
  return fill(too_large_text, {name_at("file", name)});
}

std::string rate_out_of_range(std::string_view name, std::uint32_t rate, std::uint32_t lowest,
                              std::uint32_t highest) {
  return fill(rate_refused, {name_at("file", name), number_at("rate", rate),
                             number_at("lowest", lowest), number_at("highest", highest)});
}

std::string same_output(std::string_view name, std::string_view output, std::string_view first) {
  return fill(output_taken,
              {name_at("file", name), name_at("output", output), name_at("first", first)});
}

std::string replaces_input(std::string_view name, std::string_view output, std::string_view input) {
  return fill(output_is_input,
              {name_at("file", name), name_at("output", output), name_at("input", input)});
}

// Turns the reason into its text and hands it to the overload below; reason_text returns a
// std::string_view, so that one is chosen and the call does not come back here.
std::string conversion_failed(std::string_view name, library_reason reason) {
  return conversion_failed(name, reason_text(reason));
}

std::string conversion_failed(std::string_view name, std::string_view reason) {
  return fill(not_converted, {name_at("file", name), text_at("reason", reason)});
}

// Returns a bare phrase that names no file and does not end the line, unlike the warnings and
// errors around it.
std::string no_spill_file() {
  return std::string(no_spill_file_text.view());
}

std::string no_sound_files(std::string_view folder) {
  return fill(no_sound_files_text, {name_at("folder", folder)});
}

std::string sound_files_below(std::string_view folder, std::size_t count) {
  return fill(sound_files_below_text, {name_at("folder", folder), number_at("count", count)});
}

std::string skipped_entry(std::string_view name, bool dangling) {
  return fill(dangling ? skipped_dangling.form() : skipped_not_regular.form(),
              {name_at("file", name)});
}

std::string several_loops(std::string_view name, std::size_t count) {
  return fill(loops, {name_at("file", name), number_at("count", count)});
}

std::string not_forward(std::string_view name) {
  return fill(not_forward_text, {name_at("file", name)});
}

std::string loop_outside(std::string_view name) {
  return fill(loop_outside_text, {name_at("file", name)});
}

std::string cut_short(std::string_view name, std::uint64_t frames) {
  return fill(cut_short_text.form(frames), {name_at("file", name), number_at("frames", frames)});
}

std::string ignored_opcodes(std::string_view bank, std::uint64_t count) {
  return fill(ignored_opcodes_text.form(count), {name_at("file", bank), number_at("count", count)});
}

std::string pair_apart(std::string_view bank, std::uint32_t left, std::string_view left_name,
                       std::uint32_t right, std::string_view right_name) {
  return fill(pair_apart_text,
              {name_at("file", bank), number_at("left", left), name_at("left_name", left_name),
               number_at("right", right), name_at("right_name", right_name)});
}

std::string nothing_picked(std::string_view bank) {
  return fill(nothing_picked_text, {name_at("file", bank)});
}

std::string ended_early(std::string_view name, std::uint64_t frame, library_reason reason) {
  return fill(ended_early_text, {name_at("file", name), number_at("frame", frame),
                                 text_at("reason", reason_text(reason))});
}

std::string rough_seam(std::string_view name, double seam_db, bool crossfaded) {
  return fill(crossfaded ? crossfaded_seam.form() : seam.form(),
              {name_at("file", name), decimal_at("seam", seam_db, 1)});
}

std::string clicking_step(std::string_view name, double step_db, bool crossfaded) {
  return fill(crossfaded ? crossfaded_step.form() : step.form(),
              {name_at("file", name), decimal_at("step", step_db, 1)});
}

std::string clipped(std::string_view name, std::uint64_t samples, double peak_dbfs) {
  return fill(clipped_text, {name_at("file", name), number_at("count", samples),
                             words_at("samples", clipped_samples, samples),
                             text_at("peak", signed_peak(peak_dbfs))});
}

std::string not_finite(std::string_view name, std::uint64_t samples) {
  return fill(not_finite_text.form(samples),
              {name_at("file", name), number_at("samples", samples)});
}

std::string search_range_shortened(std::string_view name, std::uint64_t from, std::uint64_t to,
                                   std::uint64_t last) {
  return fill(range_shortened, {name_at("file", name), number_at("from", from), number_at("to", to),
                                number_at("last", last)});
}

std::string loop_found(std::string_view name, std::uint64_t start, std::uint64_t last,
                       double seam_db) {
  return fill(found, {name_at("file", name), number_at("start", start), number_at("last", last),
                      decimal_at("seam", seam_db, 1)});
}

std::string no_loop_found(std::string_view name) {
  return fill(not_found, {name_at("file", name)});
}

std::string crossfade_shortened(std::string_view name, std::uint64_t wanted, std::uint64_t frames) {
  return fill(fade_shortened,
              {name_at("file", name), number_at("wanted", wanted),
               words_at("wanted_frames", frames_word, wanted), number_at("length", frames),
               words_at("length_frames", frames_word, frames)});
}

std::string out_of_tune(std::string_view name, double cents, std::uint32_t repeats) {
  return fill(out_of_tune_text.form(repeats),
              {name_at("file", name), text_at("cents", signed_cents(cents)),
               number_at("repeats", repeats)});
}

std::string crossfade_without_loop(std::string_view name) {
  return fill(fade_without_loop, {name_at("file", name)});
}

namespace {

// A figure of the wrap, or "-" where it has none.
place_value figure_at(std::string_view place, std::optional<double> db) {
  return db ? decimal_at(place, *db, 1) : text_at(place, "-");
}

}  // namespace

std::string auto_crossfade(std::string_view name, std::uint32_t ms,
                           std::optional<std::uint32_t> longest, const wrap_figures& before,
                           const wrap_figures& after) {
  const place_value file = name_at("file", name);
  const place_value length = number_at("ms", ms);
  const place_value step_before = figure_at("step_before", before.step_db);
  const place_value step = figure_at("step", after.step_db);
  const place_value seam_before = figure_at("seam_before", before.seam_db);
  const place_value seam = figure_at("seam", after.seam_db);
  if (longest) {
    return fill(auto_fade_nearest, {file, length, number_at("longest", *longest), step_before, step,
                                    seam_before, seam});
  }
  return fill(auto_fade, {file, length, step_before, step, seam_before, seam});
}

std::string several_clipped(std::size_t inputs) {
  static constexpr auto text = sentence(
      u8"{inputs}個の入力が変換でクリップしました。--normalize=setなら、全入力に同じゲインを"
      u8"かけるため、入力の間の音の大きさを変えずにクリップを避けられます。\n",
      "{inputs} inputs of the run clipped; --normalize=set avoids it with one gain for all "
      "of them, which keeps the balance between them.\n");
  return fill(text, {number_at("inputs", inputs)});
}

namespace {

// What the line of an output says of its loop.
std::string loop_text(const conversion_report& report) {
  if (!report.loop) {
    return std::string(no_loop_text.view());
  }
  const place_value start = number_at("start", report.loop->start);
  const place_value length = number_at("length", report.loop->length);
  const place_value length_word = words_at("length_word", frames_word, report.loop->length);
  if (!report.loop_cents) {
    return fill(loop_place, {start, length, length_word});
  }
  const place_value cents = text_at("cents", signed_cents(*report.loop_cents));
  if (report.loop_repeats > 1) {
    return fill(loop_repeats,
                {start, length, length_word, cents, number_at("repeats", report.loop_repeats)});
  }
  return fill(loop_pitch, {start, length, length_word, cents});
}

}  // namespace

std::string conversion_line(std::string_view name, std::string_view output,
                            const conversion_report& report) {
  std::string loop = loop_text(report);
  if (report.crossfade_ms > 0) {
    loop = fill(auto_faded_loop, {text_at("loop", loop), number_at("ms", report.crossfade_ms)});
  }
  return fill(conversion_text,
              {name_at("input", name), name_at("output", output), number_at("rate", report.rate),
               number_at("bits", report.bits), number_at("frames", report.frames),
               words_at("frames_word", frames_word, report.frames),
               number_at("bytes", report.bytes), text_at("loop", loop)});
}

namespace {

std::string loss_words(double loss_db) {
  if (loss_db == -std::numeric_limits<double>::infinity()) {
    return std::string(no_loss_text.view());
  }
  return fill(loss_text, {text_at("loss", decimal_text(loss_db, 1))});
}

}  // namespace

std::string set_plan_line(std::string_view name, std::string_view output, std::uint32_t rate,
                          std::uint64_t bytes, double loss_db) {
  return fill(set_plan_text,
              {name_at("input", name), name_at("output", output), number_at("rate", rate),
               number_at("bytes", bytes), text_at("loss", loss_words(loss_db))});
}

std::string rate_row(std::uint32_t rate, std::uint64_t bytes, double loss_db) {
  return fill(rate_row_text, {number_at("rate", rate), number_at("bytes", bytes),
                              text_at("loss", loss_words(loss_db))});
}

std::string set_total(std::uint64_t total, std::optional<std::uint64_t> budget) {
  if (!budget) {
    return fill(set_total_text, {number_at("total", total)});
  }
  return fill(set_total_budget_text, {number_at("total", total), number_at("budget", *budget),
                                      number_at("left", *budget - std::min(total, *budget))});
}

std::string progress(std::size_t done, std::size_t total, std::string_view name) {
  return fill(progress_line,
              {number_at("done", done), number_at("total", total), name_at("file", name)});
}

std::string progress_cleared() {
  return std::string(line_cleared);
}

namespace {

std::string closing_text(const sentence_form& line, std::size_t converted, std::size_t failed,
                         std::size_t skipped, std::uint64_t bytes) {
  return fill(line, {number_at("converted", converted), number_at("failed", failed),
                     number_at("skipped", skipped), number_at("bytes", bytes)});
}

std::string closing_text(const sentence_form& line, std::size_t converted, std::size_t failed,
                         std::size_t skipped, std::uint64_t bytes, std::uint64_t left) {
  return fill(line,
              {number_at("converted", converted), number_at("failed", failed),
               number_at("skipped", skipped), number_at("bytes", bytes), number_at("left", left)});
}

}  // namespace

std::string closing_line(std::size_t converted, std::size_t failed, std::size_t skipped,
                         std::uint64_t bytes) {
  return closing_text(closing, converted, failed, skipped, bytes);
}

std::string dry_run_closing_line(std::size_t converted, std::size_t failed, std::size_t skipped,
                                 std::uint64_t bytes) {
  return closing_text(dry_closing, converted, failed, skipped, bytes);
}

std::string closing_line(std::size_t converted, std::size_t failed, std::size_t skipped,
                         std::uint64_t bytes, std::uint64_t left) {
  return closing_text(closing_budget, converted, failed, skipped, bytes, left);
}

std::string dry_run_closing_line(std::size_t converted, std::size_t failed, std::size_t skipped,
                                 std::uint64_t bytes, std::uint64_t left) {
  return closing_text(dry_closing_budget, converted, failed, skipped, bytes, left);
}

}  // namespace rondo::prep_messages
