#include "kvxprep/run_kvxprep.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "base/failure.hpp"
#include "kvxprep/output_layout.hpp"
#include "kvxprep/prep_conversion.hpp"
#include "kvxprep/prep_jobs.hpp"
#include "kvxprep/prep_messages.hpp"
#include "kvxprep/set_fit.hpp"
#include "platform/directory.hpp"
#include "platform/input_stream.hpp"
#include "platform/placed_outputs.hpp"
#include "platform/terminal.hpp"
#include "program/companion_prologue.hpp"
#include "sound/mono_signal.hpp"
#include "text/input_cause_text.hpp"
#include "text/messages.hpp"

namespace rondo {

namespace {

struct job_result {
  bool converted = false;
  bool skipped = false;     // an entry of a folder that is no file to convert
  bool noted = false;       // a bank's warnings, which neither convert nor fail
  std::string messages;     // the warnings and the error, as printed on diagnostics
  std::string plan;         // the line of --dry-run, which is the run's output
  std::uint64_t bytes = 0;  // of the output written, or that would be
  bool clipped = false;
};

// The length of the output just written, for the closing line; an output that is no file to
// read back (a device) counts none.
std::uint64_t written_bytes(const std::string& output) {
  try {
    return open_input_file(output)->length();
  } catch (const failure&) {
    return 0;
  }
}

// What an entry of a folder that is no file to convert gives, or a bank's report; none for a
// file.
std::optional<job_result> entry_result(const prep_job& job, const prep_options& options) {
  job_result result;
  if (job.bank) {
    result.messages = job.bank->errors;
    if (!options.quiet) {
      result.messages += job.bank->warnings;
    }
    result.noted = job.bank->errors.empty();
    return result;
  }
  switch (job.what) {
    using kind = command_input::kind;
    case kind::unreadable_folder:
      result.messages = unreadable_folder_text(job.input, job.cause);
      return result;
    case kind::not_regular:
    case kind::dangling:
      result.skipped = true;
      if (options.verbose) {
        result.messages = prep_messages::skipped_entry(job.input, job.what == kind::dangling);
      }
      return result;
    case kind::file:
    case kind::empty_folder:
      break;
  }
  return std::nullopt;
}

// The message of the failure that ended `work` on one input, if it failed.
template <typename Work>
std::optional<std::string> failure_of(const std::string& input, Work work) {
  try {
    work();
    return std::nullopt;
  } catch (const failure& error) {
    return error.in_library ? prep_messages::conversion_failed(
                                  input, prep_messages::library_reason::processing_failed)
                            : error_message(error);
  } catch (const std::bad_alloc&) {
    return prep_messages::conversion_failed(input, prep_messages::library_reason::out_of_memory);
  } catch (const std::exception&) {
    // Whatever a library throws ends this input, never the others; its own words are not ours.
    return prep_messages::conversion_failed(input,
                                            prep_messages::library_reason::processing_failed);
  }
}

// What refuses a job before its input is read: its output is another input, or an earlier
// input's output.
std::optional<std::string> refusal_of(const prep_job& job) {
  if (job.replaces_input) {
    return prep_messages::replaces_input(job.input, job.output, *job.replaces_input);
  }
  if (job.clashes_with) {
    return prep_messages::same_output(job.input, job.output, *job.clashes_with);
  }
  return std::nullopt;
}

// The line of --verbose and --dry-run: where the rates were measured, the rate, bytes and loss,
// and with --loss-table a row for every rate the output could take.
std::string conversion_line(const prep_job& job, const conversion_report& report,
                            std::span<const rate_offer> offers, bool loss_table) {
  if (offers.empty()) {
    return prep_messages::conversion_line(job.input, job.output, report);
  }
  const auto offer = std::ranges::find(offers, report.rate, &rate_offer::rate);
  std::string line = prep_messages::set_plan_line(
      job.input, job.output, report.rate, report.bytes,
      offer != offers.end() ? offer->loss_db : -std::numeric_limits<double>::infinity());
  if (loss_table) {
    for (const rate_offer& row : offers) {
      line += prep_messages::rate_row(row.rate, row.bytes, row.loss_db);
    }
  }
  return line;
}

// One job converted with its own options (its rate where the run measured them, with the offers
// it had), and with the set's gain where --normalize=set gives one.
job_result convert_one(const prep_job& job, const output_claim& claim, const prep_options& options,
                       std::span<const rate_offer> offers, std::optional<double> set_gain,
                       work_buffers& work) {
  if (std::optional<job_result> entry = entry_result(job, options)) {
    return std::move(*entry);
  }
  job_result result;
  if (auto refused = refusal_of(job)) {
    result.messages = std::move(*refused);
    return result;
  }
  conversion_outcome outcome;
  if (auto failed = failure_of(job.input, [&] {
        outcome = convert_sound_file(job.input, job.output, options, work, &claim, set_gain,
                                     sample_of(job));
      })) {
    result.messages = std::move(*failed);
    return result;
  }
  for (const std::string& warning : outcome.warnings) {
    if (!options.quiet) {
      result.messages += warning;
    }
  }
  // The line of --verbose is asked for by name: --quiet silences the warnings, not it. A dry
  // run's lines are what it was asked for, so they go to standard output, where a script can
  // keep them apart from the warnings.
  if (options.dry_run) {
    result.plan = conversion_line(job, outcome.report, offers, options.loss_table);
  } else if (options.verbose) {
    result.messages += conversion_line(job, outcome.report, offers, options.loss_table);
  }
  result.converted = true;
  result.clipped = outcome.clipped;
  result.bytes = options.dry_run ? outcome.report.bytes : written_bytes(job.output);
  return result;
}

// Prints each input's messages in the order of the inputs, as soon as all before it are done,
// so that what a run prints does not depend on which job finished first. On a terminal a
// progress line stands below them. By then every output of an earlier input is in place: one
// of them may have replaced this input's output, which then counts as refused.
class report_printer {
 public:
  report_printer(std::FILE* out, std::FILE* diagnostics, const std::vector<prep_job>& jobs,
                 placed_outputs& placed, bool progress)
      : out_(out),
        diagnostics_(diagnostics),
        jobs_(jobs),
        placed_(placed),
        results_(jobs.size()),
        done_(jobs.size(), false),
        progress_(progress) {}

  void started(const std::string& name) {
    const std::lock_guard lock(mutex_);
    current_ = name;
    show_progress();
  }

  void finished(std::size_t index, job_result result) {
    const std::lock_guard lock(mutex_);
    results_[index] = std::move(result);
    done_[index] = true;
    ++finished_;
    clear_progress();
    for (; printed_ < done_.size() && done_[printed_]; ++printed_) {
      job_result& printing = results_[printed_];
      const prep_job& job = jobs_[printed_];
      if (auto replaced = placed_.replaced(printed_, job.input, job.output)) {
        printing = {.converted = false,
                    .skipped = false,
                    .noted = false,
                    .messages = std::move(*replaced),
                    .plan = {},
                    .bytes = 0};
      }
      print(diagnostics_, printing.messages);
      print(out_, printing.plan);
    }
    show_progress();
  }

  void end() {
    const std::lock_guard lock(mutex_);
    clear_progress();
  }

  bool all_converted() const {
    return std::ranges::all_of(
        results_, [](const job_result& r) { return r.converted || r.skipped || r.noted; });
  }

  std::size_t clipped_inputs() const {
    return static_cast<std::size_t>(
        std::ranges::count_if(results_, [](const job_result& r) { return r.clipped; }));
  }

  // The bytes written, or that a dry run would write.
  std::uint64_t bytes() const {
    std::uint64_t bytes = 0;
    for (const job_result& r : results_) {
      bytes += r.bytes;
    }
    return bytes;
  }

  // What the run did, or a dry run would do, in one line: converted, failed, skipped and the
  // bytes written, and with --fit-total what is left of its budget.
  std::string summary(std::size_t skipped, bool dry_run,
                      std::optional<std::uint64_t> budget) const {
    std::size_t converted = 0;
    std::size_t entries_skipped = 0;
    std::size_t noted = 0;
    for (const job_result& r : results_) {
      converted += r.converted ? 1 : 0;
      entries_skipped += r.skipped ? 1 : 0;
      noted += r.noted ? 1 : 0;
    }
    const std::size_t failed = results_.size() - converted - entries_skipped - noted;
    skipped += entries_skipped;
    const std::uint64_t written = bytes();
    if (budget) {
      const std::uint64_t left = *budget - std::min(written, *budget);
      return dry_run
                 ? prep_messages::dry_run_closing_line(converted, failed, skipped, written, left)
                 : prep_messages::closing_line(converted, failed, skipped, written, left);
    }
    return dry_run ? prep_messages::dry_run_closing_line(converted, failed, skipped, written)
                   : prep_messages::closing_line(converted, failed, skipped, written);
  }

 private:
  void show_progress() {
    if (progress_ && finished_ < results_.size()) {
      print(diagnostics_, prep_messages::progress(finished_, results_.size(), current_));
      shown_ = true;
    }
  }
  void clear_progress() {
    if (shown_) {
      print(diagnostics_, prep_messages::progress_cleared());
      shown_ = false;
    }
  }

  std::FILE* out_;
  std::FILE* diagnostics_;
  const std::vector<prep_job>& jobs_;
  placed_outputs& placed_;
  std::vector<job_result> results_;
  std::vector<bool> done_;
  bool progress_;
  bool shown_ = false;
  std::size_t printed_ = 0;
  std::size_t finished_ = 0;
  std::string current_;
  std::mutex mutex_;
};

// Hands every index below `count` to `each`, with the buffers of the worker that takes it, on
// up to `workers` threads, this one among them; returns when all are done.
template <typename Each>
void on_workers(std::size_t workers, std::size_t count, Each each) {
  std::atomic<std::size_t> next{0};
  // Each worker's buffers live in its own scope and are gone before the thread ends.
  const auto work = [&] {
    work_buffers buffers;
    for (std::size_t i = next++; i < count; i = next++) {
      each(i, buffers);
    }
  };
  std::vector<std::jthread> threads;
  threads.reserve(workers);
  // A worker that cannot start (a process limit, no memory) leaves the work to those that did,
  // down to this thread alone.
  for (std::size_t w = 1; w < workers; ++w) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  work();
}

// The first pass of --normalize=set: the peak of every input, and the result of each that fails
// in it, which stands as its result. The set's gain brings the loudest of the peaks to
// normalized_peak; the peaks are kept per input, so the gain is the same whichever job ends
// first.
struct set_level {
  double gain = 1.0;
  std::vector<std::optional<job_result>> failed;
};

// A first pass over the inputs, before any is converted: `measure(i, buffers)` on each input
// that a conversion would read, and the result of each that fails in it, which stands as its
// result. A job that is no input to read, or one refused, is said in the second pass, where its
// place among the outputs is known.
template <typename Measure>
std::vector<std::optional<job_result>> first_pass(const std::vector<prep_job>& jobs,
                                                  std::size_t workers, report_printer& printer,
                                                  Measure measure) {
  std::vector<std::optional<job_result>> failed(jobs.size());
  on_workers(workers, jobs.size(), [&](std::size_t i, work_buffers& buffers) {
    const prep_job& job = jobs[i];
    if (job.what != command_input::kind::file || job.bank || refusal_of(job)) {
      return;
    }
    printer.started(job.input);
    if (auto failure = failure_of(job.input, [&] { measure(i, buffers); })) {
      failed[i].emplace().messages = std::move(*failure);
    }
  });
  return failed;
}

template <typename Options>
set_level measure_set(const std::vector<prep_job>& jobs, Options options_of, std::size_t workers,
                      report_printer& printer) {
  std::vector<double> peaks(jobs.size(), 0.0);
  set_level level;
  level.failed = first_pass(jobs, workers, printer, [&](std::size_t i, work_buffers& buffers) {
    peaks[i] = converted_peak(jobs[i].input, options_of(i), buffers, sample_of(jobs[i]));
  });
  level.gain = normalize_gain(*std::ranges::max_element(peaks));
  return level;
}

// The first pass of --rate auto, --fit-total and --loss-table: each input's offers, and the
// result of each that fails in it, which stands as its result; then the rate each input takes.
// The offers are kept per input and the choice is made from all of them at once, so the rates
// are the same whichever job ends first.
struct measured_rates {
  std::vector<std::optional<rate_analysis>> analysed;
  std::vector<std::optional<job_result>> failed;
  std::vector<std::uint32_t> rates;  // of each input analysed
  set_choice choice;
};

measured_rates measure_rates(const std::vector<prep_job>& jobs, const prep_options& options,
                             std::size_t workers, report_printer& printer) {
  measured_rates measured{};
  measured.analysed.resize(jobs.size());
  measured.rates.resize(jobs.size(), 0);
  measured.failed = first_pass(jobs, workers, printer, [&](std::size_t i, work_buffers& buffers) {
    measured.analysed[i] = analyse_rates(jobs[i].input, options, buffers, sample_of(jobs[i]));
  });
  std::vector<set_member> members;
  std::vector<std::size_t> member_jobs;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const std::optional<rate_analysis>& analysis = measured.analysed[i];
    if (!analysis) {
      continue;
    }
    const std::vector<rate_offer>& offers = analysis->offers;
    const std::size_t start =
        options.rate_auto
            ? auto_offer(offers, analysis->in_rate, *options.rate_auto)
            : static_cast<std::size_t>(
                  std::ranges::find(offers, analysis->planned_rate, &rate_offer::rate) -
                  offers.begin());
    members.push_back({offers, start});
    member_jobs.push_back(i);
  }
  const std::uint64_t unbounded = std::numeric_limits<std::uint64_t>::max();
  measured.choice = fit_set(members, options.fit_total.value_or(unbounded));
  for (std::size_t m = 0; m < members.size(); ++m) {
    measured.rates[member_jobs[m]] = members[m].offers[measured.choice.chosen[m]].rate;
  }
  return measured;
}

int convert_all(const std::vector<prep_job>& jobs, const prep_options& options, std::size_t skipped,
                std::FILE* out, std::FILE* diagnostics) {
  const bool on_terminal = !options.quiet && is_terminal(diagnostics);
  const unsigned processors = std::max(1U, std::thread::hardware_concurrency());
  const std::size_t workers =
      std::min<std::size_t>(options.jobs != 0 ? options.jobs : processors, jobs.size());
  // Names that the plan cannot tell apart by their letters may still be one file.
  placed_outputs placed(prep_messages::same_output);
  report_printer printer(out, diagnostics, jobs, placed, on_terminal);
  std::optional<measured_rates> measured;
  if (measures_rates(options)) {
    measured = measure_rates(jobs, options, workers, printer);
    if (!measured->choice.fits) {
      printer.end();
      for (const std::optional<job_result>& failed : measured->failed) {
        if (failed) {
          print(diagnostics, failed->messages);
        }
      }
      print(diagnostics,
            prep_messages::set_does_not_fit(*options.fit_total, measured->choice.smallest));
      return kvxprep_some_failed;
    }
  }
  // Each job's options: the rate measured for it, where the run measures them. The inputs are
  // left out of the copies, which never read them.
  prep_options each = options;
  each.inputs.clear();
  each.rate_auto.reset();
  const auto options_of = [&](std::size_t i) {
    prep_options job_options = each;
    if (measured && measured->analysed[i]) {
      job_options.rate = measured->rates[i];
    }
    return job_options;
  };
  // A dry run writes no sample, so no gain changes what it shows.
  std::optional<set_level> set;
  if (options.normalize_set && !options.dry_run) {
    set = measure_set(jobs, options_of, workers, printer);
  }
  on_workers(workers, jobs.size(), [&](std::size_t i, work_buffers& buffers) {
    if (set && set->failed[i]) {
      printer.finished(i, std::move(*set->failed[i]));
      return;
    }
    if (measured && measured->failed[i]) {
      printer.finished(i, std::move(*measured->failed[i]));
      return;
    }
    printer.started(jobs[i].input);
    const std::span<const rate_offer> offers =
        measured && measured->analysed[i]
            ? std::span<const rate_offer>(measured->analysed[i]->offers)
            : std::span<const rate_offer>();
    printer.finished(i, convert_one(jobs[i], {placed, i, jobs[i].input}, options_of(i), offers,
                                    set ? std::optional(set->gain) : std::nullopt, buffers));
  });
  printer.end();
  // Several inputs clipped at their own levels are a set's level to choose, said once.
  if (!options.quiet && printer.clipped_inputs() > 1) {
    print(diagnostics, prep_messages::several_clipped(printer.clipped_inputs()));
  }
  // A dry run that chooses rates ends its table with their total, which is its output too.
  if (measured && options.dry_run) {
    print(out, prep_messages::set_total(printer.bytes(), options.fit_total));
  }
  if (on_terminal) {
    print(diagnostics, printer.summary(skipped, options.dry_run, options.fit_total));
  }
  return printer.all_converted() ? kvxprep_all_converted : kvxprep_some_failed;
}

constexpr companion kvxprep{.name = "kvxprep",
                            .usage = prep_messages::usage,
                            .help_adds_common_options = false,
                            .usage_status = kvxprep_usage};

companion_reading<prep_options> read_command(std::span<const std::string_view> arguments) {
  const auto parsed = parse_prep_command_line(arguments);
  if (const auto* error = std::get_if<usage_error>(&parsed)) {
    return {.wrong = usage_error_line(*error, kvxprep.name)};
  }
  const parsed_command_line& command = std::get<parsed_command_line>(parsed);
  const companion_request request = command.request == prep_request::help ? companion_request::help
                                    : command.request == prep_request::version
                                        ? companion_request::version
                                        : companion_request::work;
  return {.request = request, .command = command.options};
}

int convert_inputs(const prep_options& options, std::FILE* out, std::FILE* diagnostics) {
  if (options.output_dir && !is_directory(*options.output_dir)) {
    print(diagnostics, prep_messages::missing_output_dir(*options.output_dir));
    return kvxprep_some_failed;
  }
  const planned_jobs planned = plan_run(options);
  if (planned.refusal) {
    print(diagnostics, usage_error_line(*planned.refusal, kvxprep.name));
    return kvxprep_usage;
  }
  const std::vector<prep_job>& jobs = planned.jobs;
  const auto is_a = [](command_input::kind what) {
    return [what](const prep_job& job) { return job.what == what; };
  };
  const auto converts = [](const prep_job& job) {
    return job.what == command_input::kind::file && !job.bank;
  };
  if (options.output && std::ranges::count_if(jobs, converts) > 1) {
    const usage_error error{usage_error::kind::one_input_only, "--output"};
    print(diagnostics, usage_error_line(error, kvxprep.name));
    return kvxprep_usage;
  }
  // A budget for the run that not even the headers of its outputs fit in.
  if (options.fit_total) {
    const auto files =
        static_cast<std::uint64_t>(std::ranges::count_if(jobs, is_a(command_input::kind::file)));
    const std::uint64_t headers = files * smallest_header_size(options.wave);
    if (*options.fit_total < headers) {
      const usage_error error{usage_error::kind::below_headers, "--fit-total",
                              std::to_string(*options.fit_total), std::to_string(headers)};
      print(diagnostics, usage_error_line(error, kvxprep.name));
      return kvxprep_usage;
    }
  }
  // Only folders can give nothing to convert: each is named, with -R where its subfolders hold
  // what it does not.
  if (std::ranges::none_of(jobs, is_a(command_input::kind::file)) &&
      std::ranges::none_of(jobs, is_a(command_input::kind::unreadable_folder))) {
    for (const prep_job& job : jobs) {
      print(diagnostics, entry_result(job, options).value_or(job_result{}).messages);
    }
    for (const command_input& folder : planned.empty_folders) {
      print(diagnostics, prep_messages::no_sound_files(folder.name));
      if (folder.below > 0) {
        print(diagnostics, prep_messages::sound_files_below(folder.name, folder.below));
      }
    }
    return kvxprep_some_failed;
  }
  return convert_all(jobs, options, planned.skipped, out, diagnostics);
}

}  // namespace

int run_kvxprep(std::span<const std::string_view> arguments, std::FILE* out,
                std::FILE* diagnostics) {
  return run_companion(kvxprep, arguments, out, diagnostics, read_command,
                       [out, diagnostics](const prep_options& options) {
                         return convert_inputs(options, out, diagnostics);
                       });
}

}  // namespace rondo
