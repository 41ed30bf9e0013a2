#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/failure.hpp"
#include "kvxprep/conversion_report.hpp"
#include "kvxprep/library_reason.hpp"
#include "kvxprep/prep_options.hpp"
#include "kvxprep/wrap_figures.hpp"

// Everything kvxprep says, in the encoding the process chose. File names go in as the bytes
// they are.
namespace rondo::prep_messages {

std::string usage();
std::string version();
std::string missing_output_dir(std::string_view dir);

// Failures of one input.
std::string not_a_sound_file(std::string_view name, library_reason reason);
std::string no_audio(std::string_view name);
std::string no_such_channel(std::string_view name, std::uint32_t channels, std::uint32_t asked);
std::string loop_start_too_late(std::string_view name, std::uint64_t start, std::uint64_t last);
std::string loop_end_outside(std::string_view name, std::uint64_t start, std::uint64_t end,
                             std::uint64_t last);
// --find-loop=FROM:TO on an input whose last frame lies before FROM.
std::string search_range_outside(std::string_view name, std::uint64_t from, std::uint64_t to,
                                 std::uint64_t last);
std::string does_not_fit(std::string_view name, std::uint64_t budget, std::uint64_t smallest);
std::string too_large(std::string_view name);
// The outputs of a run together do not fit in --fit-total; the smallest total they reach.
std::string set_does_not_fit(std::uint64_t budget, std::uint64_t smallest);
std::string rate_out_of_range(std::string_view name, std::uint32_t rate, std::uint32_t lowest,
                              std::uint32_t highest);
std::string same_output(std::string_view name, std::string_view output, std::string_view first);
std::string replaces_input(std::string_view name, std::string_view output, std::string_view input);
std::string conversion_failed(std::string_view name, library_reason reason);
std::string conversion_failed(std::string_view name, std::string_view reason);
// The reason when the mix of an input that cannot seek exactly cannot be kept aside.
std::string no_spill_file();
// A folder on the command line in which no file is a sound file to convert.
std::string no_sound_files(std::string_view folder);
// Behind no_sound_files for a folder read without --recursive: the sound files its subfolders
// hold, and the option that converts them.
std::string sound_files_below(std::string_view folder, std::size_t count);
// Under --verbose, an entry of a folder, taken by its name, that is no file to convert: a FIFO,
// a socket, a device, or (dangling) a symbolic link that leads nowhere.
std::string skipped_entry(std::string_view name, bool dangling);

// Warnings.
std::string several_loops(std::string_view name, std::size_t count);
std::string not_forward(std::string_view name);
std::string loop_outside(std::string_view name);
std::string cut_short(std::string_view name, std::uint64_t frames);
// The input's data is damaged from `frame` on; the frames before it were converted.
std::string ended_early(std::string_view name, std::uint64_t frame, library_reason reason);
std::string rough_seam(std::string_view name, double seam_db, bool crossfaded);
// The step at the loop's wrap, on the levels written, that clicks.
std::string clicking_step(std::string_view name, double step_db, bool crossfaded);
std::string clipped(std::string_view name, std::uint64_t samples, double peak_dbfs);
// Samples that are NaN or infinite, converted as silence and as full scale.
std::string not_finite(std::string_view name, std::uint64_t samples);
// --find-loop=FROM:TO whose TO lies past the input's last frame: the search ends there.
std::string search_range_shortened(std::string_view name, std::uint64_t from, std::uint64_t to,
                                   std::uint64_t last);
std::string loop_found(std::string_view name, std::uint64_t start, std::uint64_t last,
                       double seam_db);
std::string no_loop_found(std::string_view name);
std::string crossfade_shortened(std::string_view name, std::uint64_t wanted, std::uint64_t frames);
std::string crossfade_without_loop(std::string_view name);
// --crossfade auto faded a rough loop over `ms` milliseconds; `longest` is the longest fade it
// tried where none of them made the wrap smooth.
std::string auto_crossfade(std::string_view name, std::uint32_t ms,
                           std::optional<std::uint32_t> longest, const wrap_figures& before,
                           const wrap_figures& after);
// A converted loop whose pitch moves by more than --loop-cents allows, as the repeats of it
// that come nearest within the limits.
std::string out_of_tune(std::string_view name, double cents, std::uint32_t repeats);
// After the inputs' messages, where more than one input of the run clipped.
std::string several_clipped(std::size_t inputs);

// Under --verbose, the opcodes of an SFZ bank that say nothing of the frames played.
std::string ignored_opcodes(std::string_view bank, std::uint64_t count);
// A stereo pair of a bank that --pairs mix converts apart.
std::string pair_apart(std::string_view bank, std::uint32_t left, std::string_view left_name,
                       std::uint32_t right, std::string_view right_name);
// A bank of which --pick takes no sample.
std::string nothing_picked(std::string_view bank);

// With --verbose or --dry-run, what an input's output holds: the names, the rate, the bits, the
// frames, the bytes and the loop.
std::string conversion_line(std::string_view name, std::string_view output,
                            const conversion_report& report);

// With --verbose or --dry-run where the rates are chosen from what the inputs hold: the names,
// the rate, the bytes and the loss in dB (minus infinity for none); and with --loss-table the
// same for one rate the output can take.
std::string set_plan_line(std::string_view name, std::string_view output, std::uint32_t rate,
                          std::uint64_t bytes, double loss_db);
std::string rate_row(std::uint32_t rate, std::uint64_t bytes, double loss_db);
// After a dry run's lines: the total of its outputs, and with --fit-total the budget and what is
// left of it.
std::string set_total(std::uint64_t total, std::optional<std::uint64_t> budget);

// The progress line, rewritten in place on a terminal, and what clears it.
std::string progress(std::size_t done, std::size_t total, std::string_view name);
std::string progress_cleared();

// On a terminal, the run's last line: files converted, failed, skipped (in the folders, not
// taken as inputs), and the bytes written.
std::string closing_line(std::size_t converted, std::size_t failed, std::size_t skipped,
                         std::uint64_t bytes);
// The closing line of a dry run: what it would have done.
std::string dry_run_closing_line(std::size_t converted, std::size_t failed, std::size_t skipped,
                                 std::uint64_t bytes);
// Both with the bytes of --fit-total's budget that are left.
std::string closing_line(std::size_t converted, std::size_t failed, std::size_t skipped,
                         std::uint64_t bytes, std::uint64_t left);
std::string dry_run_closing_line(std::size_t converted, std::size_t failed, std::size_t skipped,
                                 std::uint64_t bytes, std::uint64_t left);

}  // namespace rondo::prep_messages
