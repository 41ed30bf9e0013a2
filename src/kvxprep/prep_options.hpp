#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "program/long_options.hpp"
#include "program/usage_error.hpp"
#include "text/sentence.hpp"

namespace rondo {

// What --loop asks for: the input's own first loop, no loop, or a loop from a given frame.
struct loop_from_input {
  friend bool operator==(loop_from_input, loop_from_input) = default;
};
struct no_loop {
  friend bool operator==(no_loop, no_loop) = default;
};
using loop_request = std::variant<loop_from_input, no_loop, std::uint64_t>;

// What --find-loop asks for: a search of the sustained part, or of the frames FROM to TO.
struct loop_search_request {
  std::optional<std::pair<std::uint64_t, std::uint64_t>> range;

  friend bool operator==(const loop_search_request&, const loop_search_request&) = default;
};

// How far, in cents, a converted loop's pitch may move before the loop is converted as whole
// repeats of itself.
inline constexpr double default_loop_cents = 1.0;

// The longest loop --find-loop gives, in seconds: a held note or an evolving pad sounds
// unchanged over a few cycles of its slowest motion (a chorus, a vibrato, a swell), which a
// loop of seconds holds; at 44.1 kHz and 16 bits 10 s is 0.9 MB of a sampler's memory, and a
// longer loop only holds more of what the memory would better give to other notes.
inline constexpr double default_loop_max_seconds = 10.0;

struct prep_options {
  std::optional<std::uint32_t> rate;  // one of the kvx rates
  // --rate auto: per input the lowest rate whose loss is at most this many dB.
  std::optional<double> rate_auto;
  std::optional<std::uint8_t> bits;      // 8 or 16
  std::optional<std::uint32_t> channel;  // from 0; none mixes all channels
  loop_request loop = loop_from_input{};
  // With a loop start: the loop's last frame, as "-l START:END" gives it.
  std::optional<std::uint64_t> loop_last;
  std::optional<loop_search_request> find_loop;
  double loop_max_seconds = default_loop_max_seconds;  // positive
  std::optional<std::uint32_t> crossfade_ms;
  // --crossfade auto: the loop is faded only where its wrap is rough, as briefly as mends it.
  bool crossfade_auto = false;
  double loop_cents = default_loop_cents;  // positive
  bool keep_tail = false;
  bool normalize = false;  // each input's own peak to -0.1 dBFS
  // One gain for the whole run, that brings the loudest peak of all the inputs to -0.1 dBFS.
  bool normalize_set = false;
  std::optional<double> gain_db;
  std::optional<std::uint64_t> fit_bytes;
  // All the outputs of the run together, their headers too, in at most this many bytes.
  std::optional<std::uint64_t> fit_total;
  // Under each line of the dry run and of verbose, the bytes and the loss of the input at every
  // rate its output can take.
  bool loss_table = false;
  bool wave = false;
  std::optional<std::string> output;
  std::optional<std::string> output_dir;
  unsigned jobs = 0;  // 0: one per processor
  bool quiet = false;
  // A line on each input's output, and with the dry run nothing written but those lines.
  bool verbose = false;
  bool dry_run = false;
  // Folders are entered down to their last subfolder, and --output-dir keeps their tree.
  bool recursive = false;
  // Of a bank, only the samples whose name, or the name of an instrument or a preset that plays
  // them, matches one of these shell wildcards, in any case.
  std::vector<std::string> picks;
  // A SoundFont's stereo pairs give one file each, the mean of the two, named after the left.
  bool mix_pairs = false;
  std::vector<std::string> inputs;

  friend bool operator==(const prep_options&, const prep_options&) = default;
};

// The gains --gain takes, in dB: beyond them a 16-bit sample is all silence or all clipping.
inline constexpr double lowest_gain_db = -96.0;
inline constexpr double highest_gain_db = 96.0;

enum class prep_request : std::uint8_t { convert, help, version };

struct parsed_command_line {
  prep_request request = prep_request::convert;
  prep_options options;
  // Why a reader refused its value, where "cannot be used" would not say enough.
  std::optional<usage_error> refusal;
};

// One of kvxprep's options: its names, its value, its line in the usage and how it is read. The
// table of them is the one list of options: the parser and the usage are made from it.
struct prep_option {
  char letter;       // '\0' for an option with a long name only
  const char* name;  // the long name without "--"
  option_argument argument;
  std::string_view value_name;  // the value as the usage names it
  // The explanation in the usage, in the language and encoding the process chose; the rate's
  // has a place {rates} for the accepted rates and {next_line} where its second part starts.
  sentence_form (*help)();
  // Stores the value, none for an optional one not given; false refuses the value.
  bool (*read)(parsed_command_line& line, std::optional<std::string_view> value);
};

// In the order the usage lists them.
std::span<const prep_option> prep_option_table();

// getopt_long's conventions: options anywhere, "--" ends them, "-j4", "-j 4", "--jobs=4" and
// unambiguous abbreviations of long options.
std::variant<parsed_command_line, usage_error> parse_prep_command_line(
    std::span<const std::string_view> arguments);

// "1000", "64K" or "2M", 1024-based; none for anything else or zero.
std::optional<std::uint64_t> parse_byte_count(std::string_view text);

// Whether the rates of the run are chosen from what the inputs hold (--rate auto, --fit-total),
// or their figures shown (--loss-table): each input is measured before any is converted.
bool measures_rates(const prep_options& options);

}  // namespace rondo
