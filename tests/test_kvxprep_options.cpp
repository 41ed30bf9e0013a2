// kvxprep's decisions before a sample is read: the command line, the plan for one input, and
// the jobs of a run with their output names.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kvxprep/bank_jobs.hpp"
#include "kvxprep/prep_jobs.hpp"
#include "kvxprep/prep_messages.hpp"
#include "kvxprep/prep_options.hpp"
#include "kvxprep/prep_plan.hpp"
#include "kvxprep/set_fit.hpp"
#include "support/case_table.hpp"
#include "support/platform.hpp"
#include "support/sjis_oracle.hpp"
#include "support/sound_files.hpp"
#include "support/temp_dir.hpp"
#include "support/text_lines.hpp"
#include "text/encoding.hpp"
#include "text/language.hpp"
#include "text/sentence.hpp"

namespace rondo {

// gtest prints a row of the table by its long name; found by argument-dependent lookup, it
// stands in the table's namespace.
void PrintTo(const prep_option& o, std::ostream* os);
void PrintTo(const prep_option& o, std::ostream* os) {
  *os << "--" << o.name;
}

namespace {

// Takes words of a command line through parsing, the plan for one input and the list of jobs, and
// compares each result with a table. Parsing gives either options or a usage error; the plan and
// job tables start from words as well, so they go through the same parser before make_plan or
// plan_jobs. The plan rests on header figures built in memory, and only the folder tests at the
// end touch the disk. The described functions turn options and jobs into text for a failing case.
// This helper lends the words to the parser as views.
std::variant<parsed_command_line, usage_error> parse(const std::vector<std::string>& words) {
  const std::vector<std::string_view> arguments(words.begin(), words.end());
  return parse_prep_command_line(arguments);
}

// Every field in one line, so that a failing case shows all that differs.
std::string described(const prep_options& o) {
  std::ostringstream text;
  const auto maybe = [&](const char* name, const auto& value) {
    if (value) {
      text << name << "=" << *value << " ";
    }
  };
  maybe("rate", o.rate);
  if (o.bits) {
    text << "bits=" << int{*o.bits} << " ";
  }
  maybe("channel", o.channel);
  if (std::holds_alternative<no_loop>(o.loop)) {
    text << "loop=none ";
  } else if (const auto* start = std::get_if<std::uint64_t>(&o.loop)) {
    text << "loop=" << *start << " ";
  }
  text << "loop-cents=" << o.loop_cents << " ";
  text << "loop-max=" << o.loop_max_seconds << " ";
  maybe("crossfade", o.crossfade_ms);
  text << (o.crossfade_auto ? "crossfade=auto " : "");
  text << (o.keep_tail ? "keep-tail " : "") << (o.normalize ? "normalize " : "")
       << (o.normalize_set ? "normalize=set " : "");
  maybe("gain", o.gain_db);
  maybe("fit", o.fit_bytes);
  maybe("rate-auto", o.rate_auto);
  maybe("fit-total", o.fit_total);
  text << (o.loss_table ? "loss-table " : "");
  text << (o.wave ? "wave " : "");
  maybe("output", o.output);
  maybe("dir", o.output_dir);
  text << "jobs=" << o.jobs << (o.quiet ? " quiet" : "") << (o.verbose ? " verbose" : "")
       << (o.dry_run ? " dry-run" : "") << (o.recursive ? " recursive" : "") << " inputs:";
  for (const std::string& input : o.inputs) {
    text << " " << input;
  }
  return text.str();
}

// Expected options start from the defaults, and the setter changes only what the row is about. A
// row therefore also checks that each other field kept its default. The setter is a plain function
// pointer, so its lambda must capture nothing; nullptr leaves the defaults alone. The inputs are
// replaced as a whole, with a.wav standing in where a row names none.
prep_options with(void (*set)(prep_options&), std::vector<std::string> inputs = {"a.wav"}) {
  prep_options o;
  o.inputs = std::move(inputs);
  if (set != nullptr) {
    set(o);
  }
  return o;
}

// ---- Command lines that are taken

struct accepted_case : test::named_case {
  std::vector<std::string> words;
  // What the command line asks for: a conversion, the help or the version.
  prep_request request;
  // Compared for a conversion only. The rows for help and version leave it empty, and whatever the
  // parser has gathered by then is not looked at.
  prep_options options;
};

class AcceptedCommandLine : public ::testing::TestWithParam<accepted_case> {};

TEST_P(AcceptedCommandLine, GivesTheOptions) {
  const accepted_case& c = GetParam();
  const auto parsed = parse(c.words);
  // An ASSERT, because std::get throws when the variant holds the usage error instead.
  ASSERT_TRUE(std::holds_alternative<parsed_command_line>(parsed));
  const parsed_command_line& line = std::get<parsed_command_line>(parsed);
  EXPECT_EQ(line.request, c.request);
  if (c.request == prep_request::convert) {
    // The comparison covers the whole structure at once. Both sides are printed in the same form,
    // one above the other, so the field that differs can be found by eye.
    EXPECT_EQ(line.options, c.options) << "got:    " << described(line.options) << "\n"
                                       << "wanted: " << described(c.options);
  }
}

constexpr auto convert = prep_request::convert;

INSTANTIATE_TEST_SUITE_P(
    Forms, AcceptedCommandLine,
    ::testing::Values(
        accepted_case{{"defaults"}, {"a.wav"}, convert, with(nullptr)},
        accepted_case{{"rate_short"}, {"-r", "22050", "a.wav"}, convert, with([](prep_options& o) {
                        o.rate = 22050;
                      })},
        accepted_case{{"rate_attached"}, {"-r4135", "a.wav"}, convert, with([](prep_options& o) {
                        o.rate = 4135;
                      })},
        accepted_case{
            {"rate_long"}, {"--rate", "33075", "a.wav"}, convert, with([](prep_options& o) {
              o.rate = 33075;
            })},
        accepted_case{
            {"rate_equals"}, {"--rate=44100", "a.wav"}, convert, with([](prep_options& o) {
              o.rate = 44100;
            })},
        accepted_case{
            {"rate_abbreviated"}, {"--ra=16540", "a.wav"}, convert, with([](prep_options& o) {
              o.rate = 16540;
            })},
        accepted_case{{"bits_short"}, {"-b", "8", "a.wav"}, convert, with([](prep_options& o) {
                        o.bits = 8;
                      })},
        accepted_case{
            {"bits_long_equals"}, {"--bits=16", "a.wav"}, convert, with([](prep_options& o) {
              o.bits = 16;
            })},
        // Every number is read alike: decimal, with leading zeros.
        accepted_case{{"bits_with_leading_zeros"},
                      {"--bits=016", "a.wav"},
                      convert,
                      with([](prep_options& o) { o.bits = 16; })},
        accepted_case{{"bits_eight_with_a_leading_zero"},
                      {"-b", "08", "a.wav"},
                      convert,
                      with([](prep_options& o) { o.bits = 8; })},
        accepted_case{{"rate_with_a_leading_zero"},
                      {"-r", "044100", "a.wav"},
                      convert,
                      with([](prep_options& o) { o.rate = 44100; })},
        accepted_case{
            {"channel_counts_from_one"}, {"-c", "2", "a.wav"}, convert, with([](prep_options& o) {
              o.channel = 1;
            })},
        accepted_case{
            {"channel_long"}, {"--channel=1", "a.wav"}, convert, with([](prep_options& o) {
              o.channel = 0;
            })},
        accepted_case{{"loop_start"}, {"-l", "1200", "a.wav"}, convert, with([](prep_options& o) {
                        o.loop = std::uint64_t{1200};
                      })},
        accepted_case{
            {"loop_at_zero"}, {"--loop", "0", "a.wav"}, convert, with([](prep_options& o) {
              o.loop = std::uint64_t{0};
            })},
        accepted_case{{"loop_none"}, {"--loop=none", "a.wav"}, convert, with([](prep_options& o) {
                        o.loop = no_loop{};
                      })},
        accepted_case{{"keep_tail_and_normalize"},
                      {"--keep-tail", "--normalize", "a.wav"},
                      convert,
                      with([](prep_options& o) {
                        o.keep_tail = true;
                        o.normalize = true;
                      })},
        accepted_case{{"normalize_the_set"},
                      {"--normalize=set", "a.wav", "b.wav"},
                      convert,
                      with([](prep_options& o) { o.normalize_set = true; }, {"a.wav", "b.wav"})},
        // The last of the two meanings given stands.
        accepted_case{{"normalize_each_after_the_set"},
                      {"--normalize=set", "--normalize", "a.wav"},
                      convert,
                      with([](prep_options& o) { o.normalize = true; })},
        accepted_case{{"rate_auto"}, {"-r", "auto", "a.wav"}, convert, with([](prep_options& o) {
                        o.rate_auto = default_auto_loss_db;
                      })},
        accepted_case{{"rate_auto_with_its_bound"},
                      {"--rate=auto=-40.5", "a.wav"},
                      convert,
                      with([](prep_options& o) { o.rate_auto = -40.5; })},
        accepted_case{{"rate_auto_at_both_ends_of_its_range"},
                      {"-r", "auto=0", "-r", "auto=-140", "a.wav"},
                      convert,
                      with([](prep_options& o) { o.rate_auto = -140.0; })},
        // The later of a rate and auto stands.
        accepted_case{{"rate_behind_auto"},
                      {"-r", "auto", "-r", "22050", "a.wav"},
                      convert,
                      with([](prep_options& o) { o.rate = 22050; })},
        accepted_case{{"auto_behind_a_rate"},
                      {"-r", "22050", "-r", "auto=-20", "a.wav"},
                      convert,
                      with([](prep_options& o) { o.rate_auto = -20.0; })},
        accepted_case{{"fit_total_in_mebibytes"},
                      {"--fit-total", "2M", "a.wav", "b.wav"},
                      convert,
                      with([](prep_options& o) { o.fit_total = 2097152; }, {"a.wav", "b.wav"})},
        accepted_case{{"fit_total_with_auto_and_the_table"},
                      {"--fit-total=1000", "-r", "auto", "-n", "--loss-table", "a.wav"},
                      convert,
                      with([](prep_options& o) {
                        o.fit_total = 1000;
                        o.rate_auto = default_auto_loss_db;
                        o.dry_run = true;
                        o.loss_table = true;
                      })},
        accepted_case{{"gain_negative_decimal"},
                      {"--gain", "-20.5", "a.wav"},
                      convert,
                      with([](prep_options& o) { o.gain_db = -20.5; })},
        accepted_case{{"gain_with_a_plus_sign_at_the_top"},
                      {"--gain=+96", "a.wav"},
                      convert,
                      with([](prep_options& o) { o.gain_db = 96.0; })},
        // Read as --loop-cents reads its number, with a sign.
        accepted_case{{"gain_without_a_digit_before_the_point"},
                      {"--gain", "-.5", "a.wav"},
                      convert,
                      with([](prep_options& o) { o.gain_db = -0.5; })},
        accepted_case{{"gain_at_the_bottom"},
                      {"--gain", "-96.0", "a.wav"},
                      convert,
                      with([](prep_options& o) { o.gain_db = -96.0; })},
        accepted_case{
            {"fit_kibibytes"}, {"--fit", "64K", "a.wav"}, convert, with([](prep_options& o) {
              o.fit_bytes = 65536;
            })},
        accepted_case{
            {"fit_equals_mebibytes"}, {"--fit=2M", "a.wav"}, convert, with([](prep_options& o) {
              o.fit_bytes = 2097152;
            })},
        accepted_case{{"loop_cents_decimal"},
                      {"--loop-cents", "0.25", "a.wav"},
                      convert,
                      with([](prep_options& o) { o.loop_cents = 0.25; })},
        accepted_case{
            {"loop_cents_whole"}, {"--loop-cents=5", "a.wav"}, convert, with([](prep_options& o) {
              o.loop_cents = 5.0;
            })},
        accepted_case{{"loop_cents_point_first"},
                      {"--loop-cents", ".5", "a.wav"},
                      convert,
                      with([](prep_options& o) { o.loop_cents = 0.5; })},
        accepted_case{{"loop_max_decimal"},
                      {"--loop-max", "2.5", "a.wav"},
                      convert,
                      with([](prep_options& o) { o.loop_max_seconds = 2.5; })},
        accepted_case{{"crossfade_auto"},
                      {"--crossfade", "auto", "a.wav"},
                      convert,
                      with([](prep_options& o) { o.crossfade_auto = true; })},
        // The last of the two forms counts.
        accepted_case{{"crossfade_milliseconds_after_auto"},
                      {"--crossfade", "auto", "--crossfade=20", "a.wav"},
                      convert,
                      with([](prep_options& o) { o.crossfade_ms = 20; })},
        accepted_case{{"loop_cents_point_last"},
                      {"--loop-cents", "3.", "a.wav"},
                      convert,
                      with([](prep_options& o) { o.loop_cents = 3.0; })},
        accepted_case{
            {"wave_short"}, {"-w", "a.wav"}, convert, with([](prep_options& o) { o.wave = true; })},
        accepted_case{{"wave_long"}, {"--wave", "a.wav"}, convert, with([](prep_options& o) {
                        o.wave = true;
                      })},
        accepted_case{
            {"output_short"}, {"-o", "x.kvx", "a.wav"}, convert, with([](prep_options& o) {
              o.output = "x.kvx";
            })},
        accepted_case{
            {"output_equals"}, {"--output=x.kvx", "a.wav"}, convert, with([](prep_options& o) {
              o.output = "x.kvx";
            })},
        accepted_case{{"output_dir_short"},
                      {"-d", "out", "a.wav", "b.wav"},
                      convert,
                      with([](prep_options& o) { o.output_dir = "out"; }, {"a.wav", "b.wav"})},
        accepted_case{{"output_dir_long"},
                      {"--output-dir", "out", "a.wav"},
                      convert,
                      with([](prep_options& o) { o.output_dir = "out"; })},
        accepted_case{{"jobs_attached"}, {"-j4", "a.wav"}, convert, with([](prep_options& o) {
                        o.jobs = 4;
                      })},
        accepted_case{{"jobs_equals"}, {"--jobs=12", "a.wav"}, convert, with([](prep_options& o) {
                        o.jobs = 12;
                      })},
        accepted_case{
            {"quiet_grouped_with_wave"}, {"-qw", "a.wav"}, convert, with([](prep_options& o) {
              o.quiet = true;
              o.wave = true;
            })},
        accepted_case{{"quiet_long"}, {"--quiet", "a.wav"}, convert, with([](prep_options& o) {
                        o.quiet = true;
                      })},
        accepted_case{{"verbose_short"}, {"-v", "a.wav"}, convert, with([](prep_options& o) {
                        o.verbose = true;
                      })},
        accepted_case{{"verbose_long_with_quiet"},
                      {"--verbose", "--quiet", "a.wav"},
                      convert,
                      with([](prep_options& o) {
                        o.verbose = true;
                        o.quiet = true;
                      })},
        accepted_case{{"dry_run_short"}, {"-n", "a.wav"}, convert, with([](prep_options& o) {
                        o.dry_run = true;
                      })},
        accepted_case{{"dry_run_long"}, {"--dry-run", "a.wav"}, convert, with([](prep_options& o) {
                        o.dry_run = true;
                      })},
        accepted_case{{"recursive_short_grouped"},
                      {"-Rvn", "kit"},
                      convert,
                      with(
                          [](prep_options& o) {
                            o.recursive = true;
                            o.verbose = true;
                            o.dry_run = true;
                          },
                          {"kit"})},
        accepted_case{{"recursive_long"},
                      {"--recursive", "kit"},
                      convert,
                      with([](prep_options& o) { o.recursive = true; }, {"kit"})},
        accepted_case{{"options_behind_inputs"},
                      {"a.wav", "-r", "22050", "b.wav", "-q"},
                      convert,
                      with(
                          [](prep_options& o) {
                            o.rate = 22050;
                            o.quiet = true;
                          },
                          {"a.wav", "b.wav"})},
        accepted_case{{"double_dash_ends_options"},
                      {"--", "-r", "--help"},
                      convert,
                      with(nullptr, {"-r", "--help"})},
        accepted_case{{"help_alone"}, {"--help"}, prep_request::help, {}},
        accepted_case{
            {"help_behind_inputs"}, {"a.wav", "-r", "22050", "--help"}, prep_request::help, {}},
        // --help outranks what would be a usage error for a conversion.
        accepted_case{{"help_with_output_and_many_inputs"},
                      {"-o", "x", "a", "b", "--help"},
                      prep_request::help,
                      {}},
        accepted_case{{"help_without_input"}, {"-q", "--help"}, prep_request::help, {}},
        accepted_case{{"version_alone"}, {"--version"}, prep_request::version, {}},
        accepted_case{{"version_among_options"},
                      {"-j", "2", "--version", "a.wav"},
                      prep_request::version,
                      {}}),
    test::case_name{});

// ---- Command lines that are refused

struct refused_case : test::named_case {
  // The words are given without the program's name, as the parser expects them; an empty list is a
  // command line with nothing on it.
  std::vector<std::string> words;
  usage_error::kind what;
  // For a bad value this is the option's long name even when the letter was typed: -r 48000 is
  // reported as --rate. A missing value or an unknown option is reported as typed, so a lone -r
  // stays -r, and -qx names only the letter at fault, -x. It is empty where the error is not about
  // one option.
  std::string option;
  // The value exactly as typed, a leading space included. Empty for errors without a value, and
  // also for --rate= where the value given is itself empty.
  std::string value;
};

class RefusedCommandLine : public ::testing::TestWithParam<refused_case> {};

TEST_P(RefusedCommandLine, NamesTheOptionAndTheValue) {
  const refused_case& c = GetParam();
  const auto parsed = parse(c.words);
  ASSERT_TRUE(std::holds_alternative<usage_error>(parsed));
  const usage_error& error = std::get<usage_error>(parsed);
  EXPECT_EQ(error.what, c.what);
  EXPECT_EQ(error.option, c.option);
  EXPECT_EQ(error.value, c.value);
}

using kind = usage_error::kind;

INSTANTIATE_TEST_SUITE_P(
    Errors, RefusedCommandLine,
    ::testing::Values(
        refused_case{{"unknown_short"}, {"-x", "a.wav"}, kind::unknown_option, "-x", ""},
        refused_case{{"unknown_in_a_group"}, {"-qx", "a.wav"}, kind::unknown_option, "-x", ""},
        refused_case{{"unknown_long"}, {"--bogus", "a.wav"}, kind::unknown_option, "--bogus", ""},
        refused_case{
            {"ambiguous_abbreviation"}, {"--o=x", "a.wav"}, kind::unknown_option, "--o=x", ""},
        // The long option as typed, not the letter that shares its meaning.
        refused_case{{"value_for_a_flag_with_a_letter"},
                     {"--quiet=yes", "a.wav"},
                     kind::unknown_option,
                     "--quiet=yes",
                     ""},
        refused_case{{"value_for_a_long_only_flag"},
                     {"--keep-tail=1", "a.wav"},
                     kind::unknown_option,
                     "--keep-tail=1",
                     ""},
        refused_case{{"value_for_verbose"},
                     {"--verbose=2", "a.wav"},
                     kind::unknown_option,
                     "--verbose=2",
                     ""},
        refused_case{{"value_for_dry_run"},
                     {"--dry-run=yes", "a.wav"},
                     kind::unknown_option,
                     "--dry-run=yes",
                     ""},
        // Lower case, the letter is the rate's, not the recursion's.
        refused_case{{"lower_case_r_is_the_rate"}, {"-r", "kit"}, kind::bad_value, "--rate", "kit"},
        refused_case{{"rate_missing"}, {"a.wav", "-r"}, kind::missing_value, "-r", ""},
        refused_case{{"rate_missing_long"}, {"a.wav", "--rate"}, kind::missing_value, "--rate", ""},
        refused_case{{"fit_missing"}, {"a.wav", "--fit"}, kind::missing_value, "--fit", ""},
        refused_case{
            {"rate_not_accepted"}, {"-r", "48000", "a.wav"}, kind::bad_value, "--rate", "48000"},
        refused_case{
            {"rate_not_a_number"}, {"--rate=fast", "a.wav"}, kind::bad_value, "--rate", "fast"},
        refused_case{{"rate_empty"}, {"--rate=", "a.wav"}, kind::bad_value, "--rate", ""},
        refused_case{
            {"rate_with_space"}, {"-r", " 22050", "a.wav"}, kind::bad_value, "--rate", " 22050"},
        refused_case{{"bits_24"}, {"-b", "24", "a.wav"}, kind::bad_value, "--bits", "24"},
        // A number too large for the width is refused, not taken modulo 256 (264 is 8 so).
        refused_case{{"bits_264"}, {"-b", "264", "a.wav"}, kind::bad_value, "--bits", "264"},
        refused_case{{"channel_zero"}, {"-c", "0", "a.wav"}, kind::bad_value, "--channel", "0"},
        refused_case{
            {"channel_negative"}, {"-c", "-1", "a.wav"}, kind::bad_value, "--channel", "-1"},
        refused_case{{"loop_negative"}, {"-l", "-5", "a.wav"}, kind::bad_value, "--loop", "-5"},
        refused_case{
            {"loop_hexadecimal"}, {"--loop=0x10", "a.wav"}, kind::bad_value, "--loop", "0x10"},
        refused_case{{"loop_word"}, {"--loop=off", "a.wav"}, kind::bad_value, "--loop", "off"},
        refused_case{
            {"loop_max_zero"}, {"--loop-max", "0", "a.wav"}, kind::bad_value, "--loop-max", "0"},
        refused_case{{"crossfade_word"},
                     {"--crossfade", "Auto", "a.wav"},
                     kind::bad_value,
                     "--crossfade",
                     "Auto"},
        refused_case{{"loop_cents_zero"},
                     {"--loop-cents", "0.0", "a.wav"},
                     kind::bad_value,
                     "--loop-cents",
                     "0.0"},
        refused_case{{"loop_cents_negative"},
                     {"--loop-cents=-1", "a.wav"},
                     kind::bad_value,
                     "--loop-cents",
                     "-1"},
        refused_case{{"loop_cents_exponent"},
                     {"--loop-cents", "1e2", "a.wav"},
                     kind::bad_value,
                     "--loop-cents",
                     "1e2"},
        refused_case{{"loop_cents_comma"},
                     {"--loop-cents", "0,5", "a.wav"},
                     kind::bad_value,
                     "--loop-cents",
                     "0,5"},
        refused_case{{"loop_cents_two_points"},
                     {"--loop-cents", "1.2.3", "a.wav"},
                     kind::bad_value,
                     "--loop-cents",
                     "1.2.3"},
        refused_case{{"loop_cents_point_alone"},
                     {"--loop-cents=.", "a.wav"},
                     kind::bad_value,
                     "--loop-cents",
                     "."},
        refused_case{{"loop_cents_infinite"},
                     {"--loop-cents", "inf", "a.wav"},
                     kind::bad_value,
                     "--loop-cents",
                     "inf"},
        refused_case{{"loop_cents_not_a_number"},
                     {"--loop-cents", "nan", "a.wav"},
                     kind::bad_value,
                     "--loop-cents",
                     "nan"},
        refused_case{
            {"loop_cents_empty"}, {"--loop-cents=", "a.wav"}, kind::bad_value, "--loop-cents", ""},
        refused_case{{"loop_cents_space"},
                     {"--loop-cents", " 1", "a.wav"},
                     kind::bad_value,
                     "--loop-cents",
                     " 1"},
        refused_case{{"fit_zero"}, {"--fit", "0", "a.wav"}, kind::bad_value, "--fit", "0"},
        refused_case{{"fit_gibibytes"}, {"--fit", "1G", "a.wav"}, kind::bad_value, "--fit", "1G"},
        refused_case{{"normalize_each_file_by_name"},
                     {"--normalize=file", "a.wav"},
                     kind::bad_value,
                     "--normalize",
                     "file"},
        refused_case{
            {"normalize_empty"}, {"--normalize=", "a.wav"}, kind::bad_value, "--normalize", ""},
        refused_case{{"gain_in_decibels_named"},
                     {"--gain", "6dB", "a.wav"},
                     kind::bad_value,
                     "--gain",
                     "6dB"},
        refused_case{
            {"gain_exponent"}, {"--gain", "1e1", "a.wav"}, kind::bad_value, "--gain", "1e1"},
        refused_case{
            {"gain_infinite"}, {"--gain", "inf", "a.wav"}, kind::bad_value, "--gain", "inf"},
        refused_case{{"gain_sign_alone"}, {"--gain", "-", "a.wav"}, kind::bad_value, "--gain", "-"},
        refused_case{
            {"gain_two_signs"}, {"--gain", "+-3", "a.wav"}, kind::bad_value, "--gain", "+-3"},
        refused_case{
            {"gain_with_a_comma"}, {"--gain", "1,5", "a.wav"}, kind::bad_value, "--gain", "1,5"},
        refused_case{{"gain_above_the_range"},
                     {"--gain", "96.01", "a.wav"},
                     kind::value_outside,
                     "--gain",
                     "96.01"},
        refused_case{{"gain_below_the_range"},
                     {"--gain=-200", "a.wav"},
                     kind::value_outside,
                     "--gain",
                     "-200"},
        refused_case{{"gain_with_normalize"},
                     {"--gain", "3", "--normalize", "a.wav"},
                     kind::gain_chosen,
                     "--gain",
                     "--normalize"},
        refused_case{{"gain_behind_normalize_set"},
                     {"--normalize=set", "a.wav", "--gain", "-3"},
                     kind::gain_chosen,
                     "--gain",
                     "--normalize=set"},
        refused_case{{"auto_without_its_number"},
                     {"-r", "auto=", "a.wav"},
                     kind::number_needed,
                     "--rate",
                     "auto="},
        refused_case{{"auto_below_its_range"},
                     {"--rate=auto=-140.5", "a.wav"},
                     kind::value_outside,
                     "--rate",
                     "auto=-140.5"},
        refused_case{{"auto_above_its_range"},
                     {"-r", "auto=+3", "a.wav"},
                     kind::value_outside,
                     "--rate",
                     "auto=+3"},
        refused_case{{"auto_with_a_word"},
                     {"-r", "auto=low", "a.wav"},
                     kind::bad_value,
                     "--rate",
                     "auto=low"},
        refused_case{{"auto_glued_to_a_number"},
                     {"-r", "auto-60", "a.wav"},
                     kind::bad_value,
                     "--rate",
                     "auto-60"},
        refused_case{{"fit_with_fit_total"},
                     {"--fit-total", "1M", "--fit", "64K", "a.wav"},
                     kind::options_conflict,
                     "--fit",
                     "--fit-total"},
        refused_case{{"fit_total_beyond_64_bits"},
                     {"--fit-total", "18446744073709551616", "a.wav"},
                     kind::value_too_large,
                     "--fit-total",
                     "18446744073709551616"},
        refused_case{{"fit_total_beyond_64_bits_in_mebibytes"},
                     {"--fit-total=17592186044416M", "a.wav"},
                     kind::value_too_large,
                     "--fit-total",
                     "17592186044416M"},
        refused_case{{"fit_total_of_nothing"},
                     {"--fit-total", "0", "a.wav"},
                     kind::bad_value,
                     "--fit-total",
                     "0"},
        refused_case{{"fit_total_of_a_word"},
                     {"--fit-total", "all", "a.wav"},
                     kind::bad_value,
                     "--fit-total",
                     "all"},
        refused_case{{"jobs_zero"}, {"-j", "0", "a.wav"}, kind::bad_value, "--jobs", "0"},
        refused_case{{"jobs_word"}, {"--jobs=all", "a.wav"}, kind::bad_value, "--jobs", "all"},
        refused_case{{"no_input"}, {}, kind::no_input, "", ""},
        refused_case{{"no_input_behind_options"}, {"-q", "-r", "22050"}, kind::no_input, "", ""},
        refused_case{{"output_with_output_dir"},
                     {"-o", "x.kvx", "-d", "out", "a.wav"},
                     kind::options_conflict,
                     "--output",
                     "--output-dir"},
        refused_case{{"output_with_two_inputs"},
                     {"-o", "x.kvx", "a.wav", "b.wav"},
                     kind::one_input_only,
                     "--output",
                     ""}),
    test::case_name{});

// ---- The table of options, from which the parser and the usage are made

// A value each option that takes one accepts on its own, written as a user would.
std::string sample_value(std::string_view name) {
  const std::pair<std::string_view, std::string_view> samples[] = {
      {"rate", "22050"},       {"bits", "8"},       {"channel", "2"},      {"loop", "100:200"},
      {"find-loop", "10:900"}, {"crossfade", "20"}, {"fit", "64K"},        {"output", "x.kvx"},
      {"output-dir", "out"},   {"jobs", "3"},       {"loop-cents", "0.5"}, {"normalize", "set"},
      {"gain", "-6"},          {"loop-max", "2.5"}, {"fit-total", "1M"},   {"pick", "piano*"},
      {"pairs", "mix"},
  };
  for (const auto& [option, value] : samples) {
    if (option == name) {
      return std::string(value);
    }
  }
  ADD_FAILURE() << "no sample value for --" << name;
  return {};
}

using test::lines_of;

class OptionRow : public ::testing::TestWithParam<prep_option> {};

// The letter reads as the long name does, and either changes what a bare command line gives.
TEST_P(OptionRow, ReadsTheSameByItsLetterAndByItsLongName) {
  const prep_option& o = GetParam();
  const std::string long_name = std::string("--") + o.name;
  std::vector<std::string> by_name = {long_name};
  if (o.argument == option_argument::required) {
    by_name.push_back(sample_value(o.name));
  }
  by_name.emplace_back("a.wav");
  const auto named = parse(by_name);
  ASSERT_TRUE(std::holds_alternative<parsed_command_line>(named));
  const parsed_command_line& line = std::get<parsed_command_line>(named);
  const parsed_command_line bare = std::get<parsed_command_line>(parse({"a.wav"}));
  EXPECT_TRUE(line.request != bare.request || line.options != bare.options)
      << long_name << " changes nothing";
  if (o.letter == '\0') {
    return;
  }
  std::vector<std::string> by_letter = by_name;
  by_letter.front() = std::string{'-', o.letter};
  const auto lettered = parse(by_letter);
  ASSERT_TRUE(std::holds_alternative<parsed_command_line>(lettered));
  const parsed_command_line& same = std::get<parsed_command_line>(lettered);
  EXPECT_EQ(same.request, line.request);
  EXPECT_EQ(same.options, line.options)
      << "-" << o.letter << ": " << described(same.options) << "\n"
      << long_name << ": " << described(line.options);
}

// getopt_long is told of each option's value as the table has it.
TEST_P(OptionRow, TakesItsValueAsTheTableSays) {
  const prep_option& o = GetParam();
  const std::string long_name = std::string("--") + o.name;
  switch (o.argument) {
    case option_argument::none: {
      const auto parsed = parse({long_name + "=1", "a.wav"});
      ASSERT_TRUE(std::holds_alternative<usage_error>(parsed));
      EXPECT_EQ(std::get<usage_error>(parsed).what, kind::unknown_option);
      break;
    }
    case option_argument::required: {
      const auto parsed = parse({"a.wav", long_name});
      ASSERT_TRUE(std::holds_alternative<usage_error>(parsed));
      EXPECT_EQ(std::get<usage_error>(parsed).what, kind::missing_value);
      EXPECT_EQ(std::get<usage_error>(parsed).option, long_name);
      EXPECT_TRUE(std::holds_alternative<parsed_command_line>(
          parse({long_name + "=" + sample_value(o.name), "a.wav"})));
      break;
    }
    case option_argument::optional: {
      EXPECT_TRUE(std::holds_alternative<parsed_command_line>(
          parse({long_name + "=" + sample_value(o.name), "a.wav"})));
      // Without "=", the next word is an input, not the option's value.
      const auto parsed = parse({long_name, sample_value(o.name)});
      ASSERT_TRUE(std::holds_alternative<parsed_command_line>(parsed));
      EXPECT_EQ(std::get<parsed_command_line>(parsed).options.inputs,
                std::vector<std::string>{sample_value(o.name)});
      break;
    }
  }
}

// In every language and encoding the usage has one line for the option, its names at the start,
// and its explanation in the explanations' column, on that line or under it.
TEST_P(OptionRow, StandsInTheUsageOnce) {
  const prep_option& o = GetParam();
  const std::string names = o.letter != '\0' ? std::string("  -") + o.letter + ", --" + o.name
                                             : std::string("      --") + o.name;
  for (const language spoken : {language::japanese, language::english}) {
    for (const encoding written : {encoding::utf8, encoding::shift_jis}) {
      const message_language_scope language_scope(spoken);
      const message_encoding_scope encoding_scope(written);
      const std::vector<std::string> lines = lines_of(prep_messages::usage());
      std::size_t found = 0;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const char behind = line.size() > names.size() ? line[names.size()] : '\0';
        if (!line.starts_with(names) || (behind != ' ' && behind != '[' && behind != '\0')) {
          continue;
        }
        ++found;
        // The words of the explanation up to its first place.
        const sentence_form help = o.help();
        const std::string_view words =
            help.marks.empty() ? help.text : help.text.substr(0, help.marks.front().offset);
        // The names end before the column, or the explanation goes on under them.
        const bool beside = line.size() > 25 && line[24] == ' ';
        ASSERT_TRUE(beside || i + 1 < lines.size()) << line;
        const std::string& explained = beside ? line : lines[i + 1];
        if (!beside) {
          EXPECT_EQ(explained.substr(0, 25), std::string(25, ' ')) << line;
        }
        EXPECT_EQ(std::string_view(explained).substr(25, words.size()), words) << line;
      }
      EXPECT_EQ(found, 1U) << names;
    }
  }
}

// The explanation's Shift_JIS is what the C library makes of its UTF-8; its English is another
// text, in ASCII, the same in either encoding.
TEST_P(OptionRow, ExplainsItselfInEveryEncodingAndLanguage) {
  const prep_option& o = GetParam();
  const auto help_in = [&o](encoding written, language spoken) {
    const message_language_scope language_scope(spoken);
    const message_encoding_scope encoding_scope(written);
    return o.help();
  };
  const sentence_form sjis = help_in(encoding::shift_jis, language::japanese);
  const sentence_form utf8 = help_in(encoding::utf8, language::japanese);
  const sentence_form english = help_in(encoding::utf8, language::english);
  EXPECT_EQ(std::string(sjis.text), test::sjis(std::u8string(utf8.text.begin(), utf8.text.end())));
  EXPECT_EQ(sjis.marks.size(), utf8.marks.size());
  EXPECT_EQ(help_in(encoding::shift_jis, language::english).text, english.text);
  EXPECT_TRUE(std::ranges::all_of(english.text, [](char c) {
    return static_cast<unsigned char>(c) < 0x80;
  })) << english.text;
  EXPECT_FALSE(english.text.empty());
  EXPECT_NE(english.text, utf8.text);
}

INSTANTIATE_TEST_SUITE_P(EveryOption, OptionRow,
                         ::testing::ValuesIn(prep_option_table().begin(),
                                             prep_option_table().end()),
                         [](const ::testing::TestParamInfo<prep_option>& row) {
                           std::string name = row.param.name;
                           std::ranges::replace(name, '-', '_');
                           return name;
                         });

// ---- Byte counts

struct byte_count_case : test::named_case {
  std::string text;
  // Empty when the text is refused. A count of zero is refused too, so a result that holds a value
  // is at least 1.
  std::optional<std::uint64_t> bytes;
};

class ByteCount : public ::testing::TestWithParam<byte_count_case> {};

TEST_P(ByteCount, CountsIn1024s) {
  EXPECT_EQ(parse_byte_count(GetParam().text), GetParam().bytes);
}

// The two long rows stand on either side of the 64-bit limit. 2^54 is 18014398509481984, and times
// 1024 it would be 2^64, one more than fits; one less gives 2^64 - 1024 = 18446744073709550592.
// The parser has to notice the overflow before it multiplies, or the larger text would wrap around
// to 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, ByteCount,
    ::testing::Values(
        byte_count_case{{"plain"}, "1000", 1000}, byte_count_case{{"kibi"}, "64K", 65536},
        byte_count_case{{"kibi_lower_case"}, "3k", 3072}, byte_count_case{{"mebi"}, "2M", 2097152},
        byte_count_case{{"mebi_lower_case"}, "1m", 1048576},
        byte_count_case{{"largest_kibi"}, "18014398509481983K", 18446744073709550592u},
        byte_count_case{{"kibi_past_64_bits"}, "18014398509481984K", std::nullopt},
        byte_count_case{{"zero"}, "0", std::nullopt},
        byte_count_case{{"zero_kibi"}, "0K", std::nullopt},
        byte_count_case{{"unit_alone"}, "K", std::nullopt},
        byte_count_case{{"empty"}, "", std::nullopt},
        byte_count_case{{"fraction"}, "1.5K", std::nullopt},
        byte_count_case{{"negative"}, "-1", std::nullopt},
        byte_count_case{{"two_units"}, "1KM", std::nullopt},
        byte_count_case{{"giga"}, "1G", std::nullopt},
        byte_count_case{{"space_before_unit"}, "1 K", std::nullopt}),
    test::case_name{});

// ---- The plan for one input

struct expected_plan {
  std::uint32_t out_rate;
  sample_width width;
  std::uint64_t frames;
  std::optional<source_loop> loop;
  bool exact;
  std::uint32_t loop_repeats = 1;
};

struct plan_case : test::named_case {
  sound_info info;
  std::vector<std::string> words;  // the options, before the input's name
  // Either the plan or the reason there is none; which of the two the row holds decides what the
  // test looks at.
  std::variant<expected_plan, plan_refusal> expected;
  // Remarks that go with a plan without stopping it, such as a loop that is not forward. Left out
  // of a row, the list is empty, and the test then demands that the plan has none.
  std::vector<plan_note> notes = {};
};

class Plan : public ::testing::TestWithParam<plan_case> {};

TEST_P(Plan, DecidesFromTheHeaderAndTheOptions) {
  const plan_case& c = GetParam();
  std::vector<std::string> words = c.words;
  words.emplace_back("in.wav");
  const auto parsed = parse(words);
  ASSERT_TRUE(std::holds_alternative<parsed_command_line>(parsed));
  const planned result = make_plan(c.info, std::get<parsed_command_line>(parsed).options);
  EXPECT_EQ(result.notes, c.notes);
  if (const auto* refusal = std::get_if<plan_refusal>(&c.expected)) {
    ASSERT_TRUE(std::holds_alternative<plan_refusal>(result.plan));
    EXPECT_EQ(std::get<plan_refusal>(result.plan).what, refusal->what);
    EXPECT_EQ(std::get<plan_refusal>(result.plan).value, refusal->value);
    return;
  }
  ASSERT_TRUE(std::holds_alternative<prep_plan>(result.plan));
  const prep_plan& plan = std::get<prep_plan>(result.plan);
  const expected_plan& e = std::get<expected_plan>(c.expected);
  EXPECT_EQ(plan.in_rate, c.info.rate);
  EXPECT_EQ(plan.out_rate, e.out_rate);
  EXPECT_EQ(plan.width, e.width);
  EXPECT_EQ(plan.frames, e.frames);
  EXPECT_EQ(plan.loop.has_value(), e.loop.has_value());
  if (plan.loop && e.loop) {
    EXPECT_EQ(plan.loop->start, e.loop->start);
    EXPECT_EQ(plan.loop->last, e.loop->last);
  }
  EXPECT_EQ(plan.exact, e.exact);
  EXPECT_EQ(plan.loop_repeats, e.loop_repeats);
}

using direction = stored_loop::direction;
constexpr auto bits8 = sample_width::bits8;
constexpr auto bits16 = sample_width::bits16;

// 10000 frames of mono 16-bit audio at 44100 Hz, with the loops given.
sound_info mono16(std::vector<stored_loop> loops = {}) {
  // The figures are positional: frames, channels, rate, integer bits and loops, the order the
  // function below sets them in.
  return {10000, 1, 44100, 16, std::move(loops)};
}

// Takes the header by value and hands back the changed copy, so the loops come along untouched.
// The last figure is the width of integer samples; 0 stands for floating point, which has none.
sound_info changed(sound_info info, std::uint64_t frames, std::uint32_t channels,
                   std::uint32_t rate, std::uint32_t integer_bits) {
  info.frames = frames;
  info.channels = channels;
  info.rate = rate;
  info.integer_bits = integer_bits;
  return info;
}

// Covers 4000 frames, 1000 to 4999, and leaves 5000 frames of tail behind it. The rows can thus
// tell a body cut at the loop's end, 5000 frames, from one that keeps the tail, 10000.
const stored_loop forward_loop{direction::forward, 1000, 5000};

// 13 frames at 32000 Hz looped behind 3000 frames.
sound_info short_loop() {
  return {3013, 1, 32000, 16, {{direction::forward, 3000, 3013}}};
}

plan_refusal refused(plan_refusal::kind what, std::uint64_t value = 0) {
  return {what, value};
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Plan,
    ::testing::Values(
        plan_case{{"no_loop_copied_as_it_is"},
                  mono16(),
                  {},
                  expected_plan{44100, bits16, 10000, std::nullopt, true}},
        // libsndfile's end lies one past the loop's last frame; the frames behind it are cut.
        plan_case{{"first_loop_ends_before_its_end"},
                  mono16({forward_loop}),
                  {},
                  expected_plan{44100, bits16, 5000, source_loop{1000, 4999}, true}},
        plan_case{{"loop_to_the_last_frame"},
                  mono16({{direction::forward, 1000, 10000}}),
                  {},
                  expected_plan{44100, bits16, 10000, source_loop{1000, 9999}, true}},
        plan_case{{"loop_end_behind_the_audio_stops_at_the_last_frame"},
                  mono16({{direction::forward, 1000, 20000}}),
                  {},
                  expected_plan{44100, bits16, 10000, source_loop{1000, 9999}, true}},
        plan_case{{"loop_none"},
                  mono16({forward_loop}),
                  {"--loop", "none"},
                  expected_plan{44100, bits16, 10000, std::nullopt, true}},
        plan_case{{"loop_start_inside_the_input_loop_keeps_its_end"},
                  mono16({forward_loop}),
                  {"--loop", "2000"},
                  expected_plan{44100, bits16, 5000, source_loop{2000, 4999}, true}},
        plan_case{{"loop_start_at_the_input_loops_last_frame_runs_to_the_end"},
                  mono16({forward_loop}),
                  {"--loop", "4999"},
                  expected_plan{44100, bits16, 10000, source_loop{4999, 9999}, true}},
        plan_case{{"loop_start_behind_the_input_loop_runs_to_the_end"},
                  mono16({forward_loop}),
                  {"--loop", "6000"},
                  expected_plan{44100, bits16, 10000, source_loop{6000, 9999}, true}},
        plan_case{{"loop_start_without_an_input_loop"},
                  mono16(),
                  {"--loop", "0"},
                  expected_plan{44100, bits16, 10000, source_loop{0, 9999}, true}},
        plan_case{{"keep_tail"},
                  mono16({forward_loop}),
                  {"--keep-tail"},
                  expected_plan{44100, bits16, 10000, source_loop{1000, 9999}, true}},
        plan_case{{"keep_tail_with_loop_start"},
                  mono16({forward_loop}),
                  {"--keep-tail", "-l", "2000"},
                  expected_plan{44100, bits16, 10000, source_loop{2000, 9999}, true}},
        plan_case{{"keep_tail_without_a_loop"},
                  mono16(),
                  {"--keep-tail"},
                  expected_plan{44100, bits16, 10000, std::nullopt, true}},
        plan_case{{"several_loops_take_the_first"},
                  mono16({{direction::forward, 100, 200}, forward_loop}),
                  {},
                  expected_plan{44100, bits16, 200, source_loop{100, 199}, true},
                  {plan_note::several_loops}},
        plan_case{{"backward_loop"},
                  mono16({{direction::backward, 1000, 5000}}),
                  {},
                  expected_plan{44100, bits16, 5000, source_loop{1000, 4999}, true},
                  {plan_note::not_forward}},
        plan_case{{"alternating_loop"},
                  mono16({{direction::alternating, 1000, 5000}}),
                  {},
                  expected_plan{44100, bits16, 5000, source_loop{1000, 4999}, true},
                  {plan_note::not_forward}},
        plan_case{{"loop_behind_the_audio"},
                  mono16({{direction::forward, 10000, 12000}}),
                  {},
                  expected_plan{44100, bits16, 10000, std::nullopt, true},
                  {plan_note::loop_outside}},
        plan_case{{"loop_ending_where_it_starts"},
                  mono16({{direction::forward, 500, 500}}),
                  {},
                  expected_plan{44100, bits16, 10000, std::nullopt, true},
                  {plan_note::loop_outside}},
        plan_case{{"eight_bit_input_stays_eight_bit"},
                  changed(mono16(), 10000, 1, 22050, 8),
                  {},
                  expected_plan{22050, bits8, 10000, std::nullopt, true}},
        plan_case{{"eight_bit_input_widened_is_exact"},
                  changed(mono16(), 10000, 1, 22050, 8),
                  {"-b", "16"},
                  expected_plan{22050, bits16, 10000, std::nullopt, true}},
        plan_case{{"sixteen_bit_narrowed_is_dithered"},
                  mono16(),
                  {"-b", "8"},
                  expected_plan{44100, bits8, 10000, std::nullopt, false}},
        plan_case{{"twenty_four_bit"},
                  changed(mono16(), 10000, 1, 44100, 24),
                  {},
                  expected_plan{44100, bits16, 10000, std::nullopt, false}},
        plan_case{{"floating_point"},
                  changed(mono16(), 10000, 1, 44100, 0),
                  {},
                  expected_plan{44100, bits16, 10000, std::nullopt, false}},
        plan_case{{"stereo_mixed"},
                  changed(mono16(), 10000, 2, 44100, 16),
                  {},
                  expected_plan{44100, bits16, 10000, std::nullopt, false}},
        plan_case{{"one_channel_of_stereo_is_exact"},
                  changed(mono16(), 10000, 2, 44100, 16),
                  {"-c", "2"},
                  expected_plan{44100, bits16, 10000, std::nullopt, true}},
        plan_case{{"normalized"},
                  mono16(),
                  {"--normalize"},
                  expected_plan{44100, bits16, 10000, std::nullopt, false}},
        plan_case{{"normalized_as_a_set"},
                  mono16(),
                  {"--normalize=set"},
                  expected_plan{44100, bits16, 10000, std::nullopt, false}},
        plan_case{{"gain_given"},
                  mono16(),
                  {"--gain", "-6"},
                  expected_plan{44100, bits16, 10000, std::nullopt, false}},
        // A gain of 1 changes no sample: they pass as they are.
        plan_case{{"gain_of_nothing_copied_as_it_is"},
                  mono16(),
                  {"--gain", "-0"},
                  expected_plan{44100, bits16, 10000, std::nullopt, true}},
        plan_case{{"nearest_rate_to_48000"},
                  changed(mono16(), 48000, 1, 48000, 16),
                  {},
                  expected_plan{44100, bits16, 48000, std::nullopt, false}},
        plan_case{{"nearest_rate_on_a_tie_is_the_higher"},
                  changed(mono16(), 1000, 1, 16085, 16),
                  {},
                  expected_plan{16540, bits16, 1000, std::nullopt, false}},
        plan_case{{"rate_given"},
                  mono16(),
                  {"-r", "22050"},
                  expected_plan{22050, bits16, 10000, std::nullopt, false}},
        // One second: 44100 bytes hold it at 22050 Hz and 16 bits, one byte less only at 16540.
        plan_case{{"fit_halves_the_rate"},
                  changed(mono16(), 44100, 1, 44100, 16),
                  {"--fit", "44100"},
                  expected_plan{22050, bits16, 44100, std::nullopt, false}},
        plan_case{{"fit_one_byte_short"},
                  changed(mono16(), 44100, 1, 44100, 16),
                  {"--fit", "44099"},
                  expected_plan{16540, bits16, 44100, std::nullopt, false}},
        plan_case{{"fit_never_above_the_chosen_rate"},
                  mono16(),
                  {"-r", "22050", "--fit", "1M"},
                  expected_plan{22050, bits16, 10000, std::nullopt, false}},
        plan_case{{"fit_at_the_input_rate_stays_exact"},
                  mono16(),
                  {"--fit", "20000"},
                  expected_plan{44100, bits16, 10000, std::nullopt, true}},
        // Only the frames up to the loop's last one count.
        plan_case{{"fit_counts_the_loop_only"},
                  mono16({forward_loop}),
                  {"--fit", "10000"},
                  expected_plan{44100, bits16, 5000, source_loop{1000, 4999}, true}},
        plan_case{{"fit_refused_with_the_smallest_size"},
                  changed(mono16(), 44100, 1, 44100, 16),
                  {"--fit", "8269"},
                  refused(plan_refusal::kind::does_not_fit, 8270)},
        // 13 frames at 32000 Hz, 8.96 at 22050: 22 repeats keep the pitch within 1 cent, 15
        // within 5; 47, the nearest of 64, miss 0.01.
        plan_case{{"short_loop_as_repeats"},
                  short_loop(),
                  {"-r", "22050"},
                  expected_plan{22050, bits16, 3013, source_loop{3000, 3012}, false, 22}},
        plan_case{{"short_loop_with_a_looser_bound"},
                  short_loop(),
                  {"-r", "22050", "--loop-cents", "5"},
                  expected_plan{22050, bits16, 3013, source_loop{3000, 3012}, false, 15}},
        plan_case{{"short_loop_repeats_up_to_64"},
                  short_loop(),
                  {"-r", "22050", "--loop-cents", "0.01"},
                  expected_plan{22050, bits16, 3013, source_loop{3000, 3012}, false, 47}},
        // At its own rate a loop keeps its length, and its pitch.
        plan_case{{"short_loop_at_its_own_rate"},
                  changed(short_loop(), 3013, 1, 22050, 16),
                  {"--loop-cents", "0.01"},
                  expected_plan{22050, bits16, 3013, source_loop{3000, 3012}, true}},
        // The body of 2067 + 9 frames takes 4152 bytes; 4200 hold no more than 3 repeats, 27
        // frames, and none of them comes nearer than one.
        plan_case{{"short_loop_repeats_within_fit"},
                  short_loop(),
                  {"-r", "22050", "--fit", "4200"},
                  expected_plan{22050, bits16, 3013, source_loop{3000, 3012}, false, 1}},
        plan_case{{"short_loop_repeats_fill_the_fit"},
                  short_loop(),
                  {"-r", "22050", "--fit", "4528"},
                  expected_plan{22050, bits16, 3013, source_loop{3000, 3012}, false, 22}},
        // 2147483635 frames before the loop and 9 of it fill the largest kvx body, 4 GiB, but
        // for 7 bytes: twice the loop does not fit.
        plan_case{{"short_loop_repeats_within_the_format"},
                  changed(short_loop(), 3116529551, 1, 32000, 16),
                  {"-r", "22050", "-l", "3116529538"},
                  expected_plan{22050, bits16, 3116529551, source_loop{3116529538, 3116529550},
                                false, 1}},
        plan_case{{"no_audio_frames"},
                  changed(mono16(), 0, 1, 44100, 16),
                  {},
                  refused(plan_refusal::kind::no_audio)},
        // Half a frame at 44100 Hz rounds to none.
        plan_case{{"no_frame_at_the_output_rate"},
                  changed(mono16(), 1, 1, 96000, 16),
                  {},
                  refused(plan_refusal::kind::no_audio)},
        plan_case{{"channel_beyond_the_channels"},
                  changed(mono16(), 10000, 2, 44100, 16),
                  {"-c", "3"},
                  refused(plan_refusal::kind::no_such_channel, 2)},
        plan_case{{"loop_start_at_the_last_frame"},
                  mono16(),
                  {"-l", "9999"},
                  refused(plan_refusal::kind::loop_start_too_late, 9999)},
        plan_case{{"loop_start_past_the_audio"},
                  mono16(),
                  {"-l", "10000"},
                  refused(plan_refusal::kind::loop_start_too_late, 9999)}),
    test::case_name{});

// ---- The jobs of a run

struct job_case : test::named_case {
  // The words may name files that do not exist. Nothing is created for these rows, so the output
  // names come from the text of the inputs alone.
  std::vector<std::string> words;
  // Each input with its output, and the earlier input it clashes with.
  std::vector<prep_job> jobs;
};

class Jobs : public ::testing::TestWithParam<job_case> {};

// A file's name in a folder that a run names it in: joined as the system shows a name.
std::string in_folder(const std::string& folder, const std::string& name) {
#ifdef _WIN32
  // Applies where the folder's name does not already end in a separator. The row with out/ shows
  // the other case, where the name is added directly and the slash stays as typed.
  return folder + "\\" + name;
#else
  return folder + "/" + name;
#endif
}

std::string described(const std::vector<prep_job>& jobs) {
  std::string text;
  for (const prep_job& job : jobs) {
    text += job.input + " -> " + job.output;
    // The clash is an optional holding the earlier input's name, so it prints only for a job that
    // would write over another's output.
    if (job.clashes_with) {
      text += " (clashes with " + *job.clashes_with + ")";
    }
    text += "\n";
  }
  return text;
}

TEST_P(Jobs, NameTheOutputs) {
  const auto parsed = parse(GetParam().words);
  ASSERT_TRUE(std::holds_alternative<parsed_command_line>(parsed));
  const std::vector<prep_job> jobs = plan_jobs(std::get<parsed_command_line>(parsed).options);
  // The lists are compared in order, with input, output and clash in each entry. A clashing job
  // stays in the list with the output name it would have had.
  EXPECT_EQ(jobs, GetParam().jobs) << "got:\n"
                                   << described(jobs) << "wanted:\n"
                                   << described(GetParam().jobs);
}

INSTANTIATE_TEST_SUITE_P(
    Names, Jobs,
    ::testing::Values(
        job_case{{"beside_the_input"}, {"piano.wav"}, {{"piano.wav", "piano.kvx", {}}}},
        job_case{{"only_the_own_names_extension"},
                 {"set.2/piano"},
                 {{"set.2/piano", "set.2/piano.kvx", {}}}},
        job_case{{"last_extension_only"}, {"a.b/c.d.aiff"}, {{"a.b/c.d.aiff", "a.b/c.d.kvx", {}}}},
        job_case{
            {"wave"}, {"--wave", "set/piano.flac"}, {{"set/piano.flac", "set/piano.prep.wav", {}}}},
        job_case{{"output_dir"},
                 {"-d", "out", "set/piano.wav", "kick.aiff"},
                 {{"set/piano.wav", in_folder("out", "piano.kvx"), {}},
                  {"kick.aiff", in_folder("out", "kick.kvx"), {}}}},
        job_case{{"output_dir_wave"},
                 {"-w", "-d", "out/", "set/piano.wav"},
                 {{"set/piano.wav", "out/piano.prep.wav", {}}}},
        job_case{{"output_given"}, {"-o", "x/y", "piano.wav"}, {{"piano.wav", "x/y", {}}}},
        job_case{{"same_output_name_clashes_with_the_first"},
                 {"kick.wav", "snare.wav", "kick.aiff", "kick.flac"},
                 {{"kick.wav", "kick.kvx", {}},
                  {"snare.wav", "snare.kvx", {}},
                  {"kick.aiff", "kick.kvx", "kick.wav"},
                  {"kick.flac", "kick.kvx", "kick.wav"}}},
        // As the system's file system compares names: on Windows without case.
        job_case{{"names_that_differ_in_case"},
                 {"Kick.wav", "kick.aiff"},
                 {{"Kick.wav", "Kick.kvx", {}},
                  {"kick.aiff", "kick.kvx",
                   test::on_windows ? std::optional<std::string>("Kick.wav") : std::nullopt}}},
        job_case{{"same_own_name_in_output_dir"},
                 {"-d", "out", "a/kick.wav", "b/kick.wav"},
                 {{"a/kick.wav", in_folder("out", "kick.kvx"), {}},
                  {"b/kick.wav", in_folder("out", "kick.kvx"), "a/kick.wav"}}}),
    test::case_name{});

// Each test works in a temporary folder of its own, with real files, because a folder can be told
// from a file only on the disk.
class JobsOfAFolder : public test::temp_dir_test {};

// A folder stands for the sound files directly in it, by name; anything else in it is passed
// over without a word.
// By the extension of their names alone, in any case: a file that then cannot be read is named
// in its own job's message. The files --wave writes, macOS's resource files and every other name
// are left alone.
TEST_F(JobsOfAFolder, AreItsSoundFilesOnly) {
  const std::vector<double> silence(100, 0.0);
  // Makes kit and the folder in it in one call; both must exist before files are written into
  // them.
  std::filesystem::create_directories(path("kit/sub"));
  test::write_sound(path("kit/snare.aiff"), {SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 44100}, silence);
  test::write_sound(path("kit/kick.wav"), {}, silence);
  test::write_sound(path("kit/kick.prep.wav"), {}, silence);
  // A folder below is not entered without --recursive, so this file must be absent from the jobs.
  test::write_sound(path("kit/sub/tom.wav"), {}, silence);
  test::write_sound(path("kit/hat.flac"), {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 44100}, silence);
  // The upper-case extension counts like the lower-case one.
  test::write_sound(path("kit/RIDE.WAV"), {}, silence);
  test::write_sound(path("kit/._kick.wav"), {}, silence);
  // This is a readable sound file, and it is still passed over: the contents are not consulted
  // when a folder is listed.
  test::write_sound(path("kit/no_extension"), {}, silence);
  for (const std::string other : {"notes.txt", "kick.kvx", "cover.jpg", ".DS_Store"}) {
    write_file("kit/" + other, test::bytes{'h', 'i', '\n'});
  }
  for (const std::string candidate : {"empty.wav", "pad.aif", "loop.aifc", "bass.ogg", "vox.opus",
                                      "lead.mp3", "strings.w64", "choir.caf"}) {
    // Empty files are enough to show that the name alone makes a job. One that holds no sound is
    // found out only when its job runs.
    write_file("kit/" + candidate, {});
  }
  prep_options options;
  const std::string kit = path("kit").string();
  // A folder and two files, mixed. lone.wav is never created: an input named outright becomes a
  // job without a look at whether it exists.
  options.inputs = {kit, path("lone.wav").string(), path("kit/kick.prep.wav").string()};
  std::vector<std::string> outputs;
  for (const prep_job& job : plan_jobs(options)) {
    // kick.wav and kick.prep.wav give kick.kvx and kick.prep.kvx, two different names. The
    // kick.kvx already in the folder is no clash, since only the outputs of this run are compared
    // with each other.
    EXPECT_FALSE(job.clashes_with) << job.input;
    outputs.push_back(job.input + " -> " + job.output);
  }
  // Sorted by the bytes of the names, so the capital R of RIDE.WAV comes before all the small
  // letters.
  const std::vector<std::string> names{"RIDE.WAV", "bass.ogg",   "choir.caf",   "empty.wav",
                                       "hat.flac", "kick.wav",   "lead.mp3",    "loop.aifc",
                                       "pad.aif",  "snare.aiff", "strings.w64", "vox.opus"};
  std::vector<std::string> expected;
  for (const std::string& name : names) {
    // The output lands beside its input, since no output folder is set. Cutting at the last dot
    // takes off the extension whatever its length.
    expected.push_back(in_folder(kit, name) + " -> " +
                       in_folder(kit, name.substr(0, name.rfind('.')) + ".kvx"));
  }
  // The folder's files take the folder's place in the list, and the inputs named after it follow
  // in the order given.
  expected.push_back(path("lone.wav").string() + " -> " + path("lone.kvx").string());
  // Named, a file --wave wrote is an input like any other.
  expected.push_back(path("kit/kick.prep.wav").string() + " -> " +
                     path("kit/kick.prep.kvx").string());
  // Comparing whole lists also proves the absences: a file from the text files, the folder below
  // or the resource files would show as one entry too many.
  EXPECT_EQ(outputs, expected);
}

// With --recursive every folder below is entered, the one of --output-dir and links to folders
// left out, and under --output-dir the outputs keep the tree the inputs have below the folder.
TEST_F(JobsOfAFolder, BelowItWithRecursiveKeepTheTree) {
  const std::vector<double> silence(100, 0.0);
  for (const std::string name : {"kit/kick.wav", "kit/drums/snare.wav", "kit/drums/deep/tom.aiff",
                                 "kit/drums.wav", "kit/out/made.wav"}) {
    // Making a folder that is already there is no error, so the loop can ask for each file's
    // parent without checking.
    std::filesystem::create_directories(path(name).parent_path());
    test::write_sound(path(name), {}, silence);
  }
  write_file("kit/drums/notes.txt", test::bytes{'h', 'i', '\n'});
  prep_options options;
  const std::string kit = path("kit").string();
  // The output folder lies inside the input folder on purpose. Were it entered, made.wav and the
  // results of an earlier run would be taken as inputs.
  const std::string out = path("kit/out").string();
  options.inputs = {kit};
  options.recursive = true;
  options.output_dir = out;
  std::vector<std::string> outputs;
  // The outputs keep the folders below kit, so files of the same own name in different folders do
  // not clash.
  for (const prep_job& job : plan_jobs(options)) {
    outputs.push_back(job.input + " -> " + job.output);
  }
  // In the byte order of the names below the folder: "drums.wav" before "drums/...".
  const std::vector<std::string> below{"drums.wav",
                                       in_folder(in_folder("drums", "deep"), "tom.aiff"),
                                       in_folder("drums", "snare.wav"), "kick.wav"};
  std::vector<std::string> expected;
  // For drums/snare.wav the output is drums/snare.kvx under the output folder: the part below kit
  // is kept and only the extension changes.
  for (const std::string& name : below) {
    expected.push_back(in_folder(kit, name) + " -> " +
                       in_folder(out, name.substr(0, name.rfind('.')) + ".kvx"));
  }
  // made.wav must not appear, nor notes.txt, and the order must hold across folders as well as
  // inside each.
  EXPECT_EQ(outputs, expected);
}

// --pick's patterns: shell wildcards over a sample's or an instrument's name, in any case.
struct wildcard_case : test::named_case {
  std::string pattern;
  std::string text;
  bool matches;
};

class Wildcard : public ::testing::TestWithParam<wildcard_case> {};

TEST_P(Wildcard, MatchesAsTheShellDoesInAnyCase) {
  EXPECT_EQ(wildcard_matches(GetParam().pattern, GetParam().text), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(
    Picks, Wildcard,
    ::testing::Values(wildcard_case{{"Exact"}, "Piano", "Piano", true},
                      wildcard_case{{"AnyCase"}, "piano", "PIANO", true},
                      wildcard_case{{"WholeTextOnly"}, "piano", "piano 2", false},
                      wildcard_case{{"StarAtTheEnd"}, "piano*", "Piano C4", true},
                      wildcard_case{{"StarMatchesNothing"}, "piano*", "piano", true},
                      wildcard_case{{"StarInTheMiddle"}, "p*o*4", "Piano C4", true},
                      wildcard_case{{"StarThatMustGoBack"}, "*ab", "aab", true},
                      wildcard_case{{"StarsAlone"}, "**", "", true},
                      wildcard_case{{"QuestionIsOneCharacter"}, "p?ano", "piano", true},
                      wildcard_case{{"QuestionIsNotNone"}, "pi?ano", "piano", false},
                      wildcard_case{{"Set"}, "[bp]iano", "Piano", true},
                      wildcard_case{{"SetMisses"}, "[bt]iano", "piano", false},
                      wildcard_case{{"Range"}, "c[0-9]", "C4", true},
                      wildcard_case{{"RangeInAnyCase"}, "[A-C]4", "b4", true},
                      wildcard_case{{"NegatedSet"}, "c[!4]", "c5", true},
                      wildcard_case{{"NegatedSetMisses"}, "c[!4]", "c4", false},
                      wildcard_case{{"BracketFirstInASet"}, "[]a]", "]", true},
                      wildcard_case{{"UnclosedBracketIsItself"}, "a[b", "a[b", true},
                      wildcard_case{{"EmptyText"}, "?", "", false}),
    test::case_name());

}  // namespace
}  // namespace rondo
