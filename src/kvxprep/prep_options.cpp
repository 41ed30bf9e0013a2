#include "kvxprep/prep_options.hpp"

#include <iterator>
#include <limits>
#include <string>

#include "base/number_text.hpp"
#include "kvx/header_layout.hpp"
#include "kvxprep/set_fit.hpp"
#include "program/long_options.hpp"
#include "text/sentence.hpp"

namespace rondo {

namespace {

// Callers pass the long spelling, so a bad value after -r is reported under --rate.
usage_error bad_value(std::string_view option, std::string_view value) {
  return {usage_error::kind::bad_value, std::string(option), std::string(value)};
}

usage_error refused(usage_error::kind what, std::string_view option = {}) {
  return {what, std::string(option), {}};
}

// The second option's name travels in the field that holds the value in other errors.
usage_error conflict(std::string_view first, std::string_view second) {
  return {usage_error::kind::options_conflict, std::string(first), std::string(second)};
}

// "FROM:TO", two whole numbers.
std::optional<std::pair<std::uint64_t, std::uint64_t>> frame_pair(std::string_view text) {
  // "100:200" gives 100 and 200. The order of the two is not checked here; a caller that needs the
  // second to be greater tests it.
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    return std::nullopt;
  }
  const auto first = whole_number<std::uint64_t>(text.substr(0, colon));
  const auto second = whole_number<std::uint64_t>(text.substr(colon + 1));
  if (!first || !second) {
    return std::nullopt;
  }
  return std::pair(*first, *second);
}

using option_value = std::optional<std::string_view>;

// The readers of the table. getopt_long refuses an option that needs a value without one, so
// the empty value stands in only for a row whose reader wants a value it does not take.

// A kvx rate, or "auto" with the loss it allows as "auto=DB".
bool read_rate(parsed_command_line& line, option_value value) {
  const std::string_view text = value.value_or("");
  constexpr std::string_view auto_word = "auto";
  if (text.starts_with(auto_word)) {
    std::string_view bound = text.substr(auto_word.size());
    double loss_db = default_auto_loss_db;
    if (!bound.empty()) {
      if (!bound.starts_with('=')) {
        return false;
      }
      bound.remove_prefix(1);
      if (bound.empty()) {
        line.refusal = usage_error{usage_error::kind::number_needed, "--rate", std::string(text)};
        return false;
      }
      const auto number = signed_decimal_number(bound);
      if (!number) {
        return false;
      }
      if (*number < lowest_auto_loss_db || *number > highest_auto_loss_db) {
        line.refusal = usage_error{usage_error::kind::value_outside, "--rate", std::string(text),
                                   decimal_text(lowest_auto_loss_db, 0),
                                   decimal_text(highest_auto_loss_db, 0)};
        return false;
      }
      loss_db = *number;
    }
    line.options.rate.reset();
    line.options.rate_auto = loss_db;
    return true;
  }
  const auto rate = whole_number<std::uint32_t>(text);
  if (!rate || !rate_code_for(*rate)) {
    return false;
  }
  line.options.rate = *rate;
  line.options.rate_auto.reset();
  return true;
}

// Read as every other number is, so that "016" is 16 here as it is for --rate.
bool read_bits(parsed_command_line& line, option_value value) {
  const auto bits = whole_number<std::uint8_t>(value.value_or(""));
  if (!bits || (*bits != 8 && *bits != 16)) {
    return false;
  }
  line.options.bits = *bits;
  return true;
}

bool read_channel(parsed_command_line& line, option_value value) {
  const auto channel = whole_number<std::uint32_t>(value.value_or(""));
  if (!channel || *channel == 0) {
    return false;
  }
  line.options.channel = *channel - 1;
  return true;
}

bool read_loop(parsed_command_line& line, option_value value) {
  prep_options& options = line.options;
  const std::string_view text = value.value_or("");
  options.loop_last.reset();
  if (text == "none") {
    options.loop = no_loop{};
  } else if (const auto start = whole_number<std::uint64_t>(text)) {
    options.loop = *start;
  } else if (const auto span = frame_pair(text)) {
    options.loop = span->first;
    options.loop_last = span->second;
  } else {
    return false;
  }
  return true;
}

// Without a value, the sustained part; "--find-loop=" is a range that is not one.
bool read_find_loop(parsed_command_line& line, option_value value) {
  loop_search_request search;
  if (value) {
    search.range = frame_pair(*value);
    if (!search.range || search.range->second <= search.range->first) {
      return false;
    }
  }
  line.options.find_loop = search;
  return true;
}

// "auto" fades only a loop whose wrap is rough, and as briefly as mends it.
bool read_crossfade(parsed_command_line& line, option_value value) {
  if (value == "auto") {
    line.options.crossfade_ms.reset();
    line.options.crossfade_auto = true;
    return true;
  }
  const auto milliseconds = whole_number<std::uint32_t>(value.value_or(""));
  if (!milliseconds || *milliseconds == 0) {
    return false;
  }
  line.options.crossfade_ms = *milliseconds;
  line.options.crossfade_auto = false;
  return true;
}

bool read_loop_cents(parsed_command_line& line, option_value value) {
  const auto cents = decimal_number(value.value_or(""));
  if (!cents || *cents <= 0.0) {
    return false;
  }
  line.options.loop_cents = *cents;
  return true;
}

bool read_loop_max(parsed_command_line& line, option_value value) {
  const auto seconds = decimal_number(value.value_or(""));
  if (!seconds || *seconds <= 0.0) {
    return false;
  }
  line.options.loop_max_seconds = *seconds;
  return true;
}

bool read_fit(parsed_command_line& line, option_value value) {
  const auto bytes = parse_byte_count(value.value_or(""));
  if (!bytes) {
    return false;
  }
  line.options.fit_bytes = *bytes;
  return true;
}

// A budget whose digits name more bytes than 64 bits hold is said to be too large, not unreadable.
bool read_fit_total(parsed_command_line& line, option_value value) {
  const std::string_view text = value.value_or("");
  if (const auto bytes = parse_byte_count(text)) {
    line.options.fit_total = *bytes;
    return true;
  }
  std::string_view digits = text;
  if (!digits.empty() && std::string_view("KkMm").find(digits.back()) != std::string_view::npos) {
    digits.remove_suffix(1);
  }
  if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos &&
      digits.find_first_not_of('0') != std::string_view::npos) {
    line.refusal = usage_error{usage_error::kind::value_too_large,
                               "--fit-total",
                               std::string(text),
                               {},
                               std::to_string(std::numeric_limits<std::uint64_t>::max())};
  }
  return false;
}

// Without a value, each input's own peak; "set", the loudest of the run's.
bool read_normalize(parsed_command_line& line, option_value value) {
  if (value && *value != "set") {
    return false;
  }
  line.options.normalize = !value;
  line.options.normalize_set = value.has_value();
  return true;
}

bool read_gain(parsed_command_line& line, option_value value) {
  const auto gain = signed_decimal_number(value.value_or(""));
  if (!gain) {
    return false;
  }
  if (*gain < lowest_gain_db || *gain > highest_gain_db) {
    line.refusal = usage_error{usage_error::kind::value_outside, "--gain",
                               std::string(value.value_or("")), decimal_text(lowest_gain_db, 0),
                               std::string("+").append(decimal_text(highest_gain_db, 0))};
    return false;
  }
  line.options.gain_db = *gain;
  return true;
}

bool read_jobs(parsed_command_line& line, option_value value) {
  const auto jobs = whole_number<unsigned>(value.value_or(""));
  if (!jobs || *jobs == 0) {
    return false;
  }
  line.options.jobs = *jobs;
  return true;
}

// Each --pick adds a pattern; none is empty.
bool read_pick(parsed_command_line& line, option_value value) {
  if (!value || value->empty()) {
    return false;
  }
  line.options.picks.emplace_back(*value);
  return true;
}

// "mix": one file per stereo pair; "apart": one per sample, as without the option.
bool read_pairs(parsed_command_line& line, option_value value) {
  if (value != "mix" && value != "apart") {
    return false;
  }
  line.options.mix_pairs = value == "mix";
  return true;
}

template <std::optional<std::string> prep_options::*Name>
bool read_name(parsed_command_line& line, option_value value) {
  line.options.*Name = std::string(value.value_or(""));
  return true;
}

template <bool prep_options::*Flag>
bool set_flag(parsed_command_line& line, option_value /*none*/) {
  line.options.*Flag = true;
  return true;
}

template <prep_request Request>
bool set_request(parsed_command_line& line, option_value /*none*/) {
  line.request = Request;
  return true;
}

template <auto Text>
sentence_form help() {
  return Text.form();
}

constexpr auto none = option_argument::none;
constexpr auto required = option_argument::required;

constexpr prep_option option_table[] = {
    {'r', "rate", required, "HZ|auto",
     help<sentence(
         u8"出力の周波数: {rates}。省略すると入力にいちばん近い周波数。{next_line}auto[=DB]は、"
         u8"失うエネルギーがDB dB (省略すると-60) 以下の、入力を超えないいちばん低い"
         u8"周波数",
         "the output rate: {rates}; by default the nearest to the input's;{next_line}auto[=DB]: "
         "the lowest, not above the input's, that loses at most DB dB (-60 by default)")>,
     read_rate},
    {'b', "bits", required, "8|16",
     help<sentence(u8"出力のビット数。省略すると16 (8ビットの入力は8)",
                   "the output's bits; by default 16 (8 for an 8-bit input)")>,
     read_bits},
    {'c', "channel", required, "N",
     help<sentence(u8"全チャンネルの平均ではなく、N番目 (1から) のチャンネルを使う",
                   "the Nth channel (from 1) rather than the mean of all")>,
     read_channel},
    {'l', "loop", required, "START[:END]|none",
     help<sentence(u8"ループ開始 (と終端) (入力のフレーム)。省略すると入力の最初のループ",
                   "the loop start (and end) (input frames); by default the input's first loop")>,
     read_loop},
    {'\0', "find-loop", option_argument::optional, "FROM:TO",
     help<sentence(u8"持続部分 (またはFROMからTOまで) からループを探して使う",
                   "find a loop in the sustained part (or from FROM to TO) and use it")>,
     read_find_loop},
    {'\0', "loop-max", required, "SECONDS",
     help<sentence(u8"--find-loopが探すループの長さの上限 (秒)。省略すると10",
                   "the longest loop --find-loop gives, in seconds; by default 10")>,
     read_loop_max},
    {'\0', "crossfade", required, "MS|auto",
     help<sentence(u8"ループの終わりのMSミリ秒をループ開始の前へクロスフェードする (autoは"
                   u8"クリックするループだけを、なめらかになるいちばん短い長さで)",
                   "crossfade the last MS milliseconds of the loop into what precedes its start "
                   "(auto: only a loop that clicks, as briefly as smooths it)")>,
     read_crossfade},
    {'\0', "loop-cents", required, "C",
     help<sentence(u8"ループのピッチのずれの上限 (セント)。入らないループは数回分で変換する。"
                   u8"省略すると1",
                   "the cents a loop's pitch may move, else it is converted as repeats; by "
                   "default 1")>,
     read_loop_cents},
    {'\0', "keep-tail", none, "",
     help<sentence(u8"ループ終端より後ろのフレームも残す (そこまでループする)",
                   "keep the frames behind the loop end (the loop runs to there)")>,
     set_flag<&prep_options::keep_tail>},
    {'\0', "normalize", option_argument::optional, "set",
     help<sentence(
         u8"ピークを-0.1dBFSにそろえる (=setは全入力に1つのゲインで、いちばん大きいピークを)",
         "bring the peak to -0.1 dBFS (=set: the loudest, one gain for all inputs)")>,
     read_normalize},
    {'\0', "gain", required, "DB",
     help<sentence(u8"全入力に同じゲイン (dB) をかける",
                   "apply a gain of DB decibels to every input")>,
     read_gain},
    {'\0', "fit", required, "BYTES",
     help<sentence(u8"データがBYTES (K、Mは1024倍) に収まるいちばん高い周波数にする",
                   "the highest rate at which the data fits in BYTES (K, M: 1024 times)")>,
     read_fit},
    {'\0', "fit-total", required, "BYTES",
     help<sentence(u8"全部の出力をあわせてBYTESに収める。失うものがいちばん少ない入力から周波数を"
                   u8"下げる",
                   "all the outputs together in BYTES: the rates go down where the least is lost")>,
     read_fit_total},
    {'\0', "loss-table", none, "",
     help<sentence(u8"-nと-vの行の下に、各周波数のバイト数と失うエネルギーを表示する",
                   "under the lines of -n and -v, the bytes and the loss at every rate")>,
     set_flag<&prep_options::loss_table>},
    {'w', "wave", none, "",
     help<sentence(u8"kvxの代わりに、RONDOが受け付けるWAVEファイルを書き出す",
                   "write the WAVE file RONDO accepts instead of a kvx file")>,
     set_flag<&prep_options::wave>},
    {'o', "output", required, "FILE",
     help<sentence(u8"出力ファイル名 (入力が1つのとき)", "the output file (for one input)")>,
     read_name<&prep_options::output>},
    {'d', "output-dir", required, "DIR",
     help<sentence(u8"出力先のフォルダー (すでにあるもの)",
                   "the folder for the outputs (one that exists)")>,
     read_name<&prep_options::output_dir>},
    {'j', "jobs", required, "N",
     help<sentence(u8"同時に変換するファイルの数。省略するとプロセッサーの数",
                   "files converted at once; by default the number of processors")>,
     read_jobs},
    {'q', "quiet", none, "",
     help<sentence(u8"警告と進み具合を表示しない (エラーは表示する)",
                   "no warnings and no progress (errors are shown)")>,
     set_flag<&prep_options::quiet>},
    {'v', "verbose", none, "",
     help<sentence(
         u8"ファイルそれぞれの出力の周波数、ビット数、フレーム数、バイト数とループを表示する",
         "a line per file: the output's rate, bits, frames, bytes and loop")>,
     set_flag<&prep_options::verbose>},
    {'n', "dry-run", none, "",
     help<sentence(u8"書き出さずに、-vと同じ行を表示する", "the lines of -v, and nothing written")>,
     set_flag<&prep_options::dry_run>},
    {'\0', "pick", required, "PATTERN",
     help<sentence(u8"バンクのうち、名前 (またはそれを鳴らすものの名前) "
                   u8"がPATTERNに合うサンプルだけを変換する "
                   u8"(くり返せる)",
                   "of a bank, only the samples whose name (or instrument's, or preset's) "
                   "matches PATTERN (repeatable)")>,
     read_pick},
    {'\0', "pairs", required, "mix|apart",
     help<sentence(u8"SoundFontのペアのサンプルを1つのファイルにする (mix、2つの平均) か、"
                   u8"1つずつにする (apart)",
                   "a SoundFont's stereo pairs as one file, the mean of both (mix), or apart")>,
     read_pairs},
    {'R', "recursive", none, "",
     help<sentence(
         u8"フォルダーの中のフォルダーにも入る (-dの中にも同じフォルダーに分けて書き出す)",
         "enter the folders in folders too (-d keeps their tree)")>,
     set_flag<&prep_options::recursive>},
    {'\0', "help", none, "", help<sentence(u8"この説明を表示する", "show this text")>,
     set_request<prep_request::help>},
    {'\0', "version", none, "", help<sentence(u8"バージョンを表示する", "show the version")>,
     set_request<prep_request::version>},
};

// The table as the option reader knows it.
std::vector<option_form> option_forms() {
  std::vector<option_form> forms;
  for (const prep_option& o : option_table) {
    forms.push_back({o.letter, o.name, o.argument});
  }
  return forms;
}

}  // namespace

std::span<const prep_option> prep_option_table() {
  return option_table;
}

// A suffix K or M, in either case, multiplies by 1024 or 1024 * 1024: "64K" gives 65536. Zero is
// refused.
std::optional<std::uint64_t> parse_byte_count(std::string_view text) {
  std::uint64_t unit = 1;
  if (!text.empty() && (text.back() == 'K' || text.back() == 'k')) {
    unit = 1024;
    text.remove_suffix(1);
  } else if (!text.empty() && (text.back() == 'M' || text.back() == 'm')) {
    unit = std::uint64_t{1024} * 1024;
    text.remove_suffix(1);
  }
  const auto count = whole_number<std::uint64_t>(text);
  // Dividing the limit by the unit tests for overflow before the multiplication can wrap. With M
  // the greatest count accepted is 17592186044415.
  if (!count || *count == 0 || *count > std::numeric_limits<std::uint64_t>::max() / unit) {
    return std::nullopt;
  }
  return *count * unit;
}

bool measures_rates(const prep_options& options) {
  return options.rate_auto || options.fit_total || options.loss_table;
}

std::variant<parsed_command_line, usage_error> parse_prep_command_line(
    std::span<const std::string_view> arguments) {
  parsed_command_line parsed;
  prep_options& options = parsed.options;
  const auto read =
      read_options(arguments, option_forms(),
                   [&](std::size_t form, option_value value) -> std::optional<usage_error> {
                     const prep_option& row = option_table[form];
                     if (row.read(parsed, value)) {
                       return std::nullopt;
                     }
                     if (parsed.refusal) {
                       return *parsed.refusal;
                     }
                     return bad_value(std::string("--").append(row.name), value.value_or(""));
                   });
  if (const auto* refusal = std::get_if<usage_error>(&read)) {
    return *refusal;
  }
  if (parsed.request != prep_request::convert) {
    return parsed;
  }
  options.inputs = std::get<std::vector<std::string>>(read);
  if (options.inputs.empty()) {
    return refused(usage_error::kind::no_input);
  }
  if (options.output && options.output_dir) {
    return conflict("--output", "--output-dir");
  }
  if (options.output && options.inputs.size() > 1) {
    return refused(usage_error::kind::one_input_only, "--output");
  }
  // The loop found replaces any other: a loop asked for, or a body kept past the loop, is
  // another loop. A loop end ends the body, which --keep-tail would keep.
  if (options.find_loop && !std::holds_alternative<loop_from_input>(options.loop)) {
    return conflict("--find-loop", "--loop");
  }
  if (options.find_loop && options.keep_tail) {
    return conflict("--find-loop", "--keep-tail");
  }
  if (options.loop_last && options.keep_tail) {
    return conflict("--loop START:END", "--keep-tail");
  }
  if (options.fit_bytes && options.fit_total) {
    return conflict("--fit", "--fit-total");
  }
  if (options.gain_db && (options.normalize || options.normalize_set)) {
    return usage_error{usage_error::kind::gain_chosen, "--gain",
                       options.normalize ? "--normalize" : "--normalize=set"};
  }
  return parsed;
}

}  // namespace rondo
