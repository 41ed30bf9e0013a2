#include "bank/sfz_reader.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

#include "bank/sfz_file_finder.hpp"
#include "base/number_text.hpp"
#include "platform/file_identity.hpp"
#include "platform/input_stream.hpp"
#include "platform/path_text.hpp"
#include "text/file_errors.hpp"

namespace rondo {

namespace {

// Positions in frames: SFZ gives them 32 bits.
constexpr std::uint64_t largest_position = 0xFFFFFFFFu;
constexpr std::uint8_t largest_key = 127;
// A region without pitch_keycenter plays its sample at middle C.
constexpr std::uint8_t default_keycenter = 60;
constexpr std::size_t read_block = std::size_t{64} << 10;

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_space(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && is_space(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// Whether an opcode's name and its "=" start at `at`: what ends the value before it, so that
// a value ("sample=Piano D1.wav") may hold spaces.
bool opcode_starts_at(std::string_view line, std::size_t at) {
  std::size_t end = at;
  while (end < line.size() && (is_name_char(line[end]) || line[end] == '$')) {
    ++end;
  }
  return end > at && end < line.size() && line[end] == '=';
}

// A note name as SFZ writes it (c4 is 60, c#4 and db4 are 61, c-1 is 0) or a MIDI number.
enum class reading : std::uint8_t { taken, malformed, out_of_range };

reading read_key(std::string_view text, std::uint8_t& key) {
  if (const auto number = whole_number<std::uint64_t>(text)) {
    if (*number > largest_key) {
      return reading::out_of_range;
    }
    key = static_cast<std::uint8_t>(*number);
    return reading::taken;
  }
  if (text.starts_with('-') && whole_number<std::uint64_t>(text.substr(1))) {
    return reading::out_of_range;
  }
  static constexpr std::array<int, 7> semitones{9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  if (text.empty()) {
    return reading::malformed;
  }
  const char letter = static_cast<char>(text.front() | 0x20);
  if (letter < 'a' || letter > 'g') {
    return reading::malformed;
  }
  int note = semitones[static_cast<std::size_t>(letter - 'a')];
  text.remove_prefix(1);
  if (!text.empty() && (text.front() == '#' || text.front() == 'b')) {
    note += text.front() == '#' ? 1 : -1;
    text.remove_prefix(1);
  }
  const bool below_zero = text.starts_with('-');
  const auto octave = whole_number<std::uint8_t>(below_zero ? text.substr(1) : text);
  if (!octave || (below_zero && *octave != 1) || *octave > 9) {
    return reading::malformed;
  }
  const int midi = (below_zero ? 0 : (*octave + 1) * 12) + note;
  if (midi < 0 || midi > largest_key) {
    return reading::out_of_range;
  }
  key = static_cast<std::uint8_t>(midi);
  return reading::taken;
}

reading read_position(std::string_view text, std::uint64_t& position) {
  if (const auto number = whole_number<std::uint64_t>(text)) {
    if (*number > largest_position) {
      return reading::out_of_range;
    }
    position = *number;
    return reading::taken;
  }
  const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                   [](char c) { return c >= '0' && c <= '9'; });
  const bool negative =
      text.starts_with('-') && whole_number<std::uint64_t>(text.substr(1)).has_value();
  return digits || negative ? reading::out_of_range : reading::malformed;
}

struct key_bound {
  std::uint8_t key = 0;
  std::string written;
};

// What one header level sets for the regions below it; unset fields are inherited.
struct region_settings {
  std::optional<std::string> sample;
  std::optional<std::uint64_t> offset;
  std::optional<std::uint64_t> end;
  std::optional<bool> loops;  // loop_mode
  std::optional<std::uint64_t> loop_start;
  std::optional<std::uint64_t> loop_end;
  std::optional<std::optional<std::uint8_t>> keycenter;  // inner none: "sample", the file's own
  std::optional<key_bound> lokey;
  std::optional<key_bound> hikey;
};

template <typename Field>
void inherit(std::optional<Field>& field, const std::optional<Field>& above) {
  if (!field) {
    field = above;
  }
}

region_settings inherited(region_settings own, const region_settings& above) {
  inherit(own.sample, above.sample);
  inherit(own.offset, above.offset);
  inherit(own.end, above.end);
  inherit(own.loops, above.loops);
  inherit(own.loop_start, above.loop_start);
  inherit(own.loop_end, above.loop_end);
  inherit(own.keycenter, above.keycenter);
  inherit(own.lokey, above.lokey);
  inherit(own.hikey, above.hikey);
  return own;
}

// The levels a region inherits from, each header resetting its own level and those below it.
enum class level : std::uint8_t { global, master, group, region };
constexpr std::size_t level_count = 4;

// Which header the opcodes met belong to.
enum class section : std::uint8_t { none, control, settings, ignored };

// Who plays a region: its key range as the text writes it.
std::string key_range(const region_settings& s) {
  const std::string low = s.lokey ? s.lokey->written : "0";
  const std::string high = s.hikey ? s.hikey->written : number_text(largest_key);
  const std::uint8_t low_key = s.lokey ? s.lokey->key : 0;
  const std::uint8_t high_key = s.hikey ? s.hikey->key : largest_key;
  return low_key == high_key ? low : low + "-" + high;
}

// One sample file, known by what it is rather than by how it was named.
struct file_key {
  std::optional<file_identity> identity;
  std::string path;  // only where the system tells no identity

  friend auto operator<=>(const file_key&, const file_key&) = default;
};

// How a region plays its file: the frames and the loop.
using playing_way = std::tuple<std::uint64_t, std::optional<std::uint64_t>, bool, std::uint64_t,
                               std::uint64_t, bool>;

playing_way way_of(const played_sample& s) {
  return {s.source.first_frame,       s.source.frames,          s.loop.has_value(),
          s.loop ? s.loop->start : 0, s.loop ? s.loop->end : 0, s.loop_from_file};
}

// A file's outputs, each way it is played to where its output stands in the bank's list, and
// its first region's number.
struct file_outputs {
  std::uint32_t number = 0;
  std::map<playing_way, std::size_t> outputs;
};

// Where a region's header stands, and its index among the regions of the bank.
struct region_place {
  std::string file;
  std::uint32_t line = 0;
  std::uint32_t index = 0;
};

class sfz_parser {
 public:
  explicit sfz_parser(const std::string& file_name) : base_(folder_of(file_name)) {}

  sfz_bank read(const std::string& file_name) {
    std::unique_ptr<input_stream> in = open_input_file(file_name);
    std::vector<file_identity> reading;
    if (const auto identity = in->identity()) {
      reading.push_back(*identity);
    }
    read_text(file_name, *in, reading);
    finish_region();
    return std::move(bank_);
  }

 private:
  // Each problem kept counts against the budget, but the one that says it is spent.
  void problem(sfz_problem_kind kind, const std::string& file, std::uint32_t line,
               std::string text) {
    if (kind != sfz_problem_kind::text_too_large &&
        !spend(sizeof(sfz_problem) + file.size() + text.size(), file, line)) {
      return;
    }
    bank_.problems.push_back({kind, file, line, std::move(text)});
  }

  // Takes what the budget allows; false (and the problem, once) past it.
  bool spend(std::uint64_t bytes, const std::string& file, std::uint32_t line) {
    if (bytes > sfz_text_limit - spent_) {
      if (!stopped_) {
        problem(sfz_problem_kind::text_too_large, file, line, number_text(sfz_text_limit));
      }
      stopped_ = true;
      return false;
    }
    spent_ += bytes;
    return true;
  }

  void read_text(const std::string& file, input_stream& in, std::vector<file_identity>& reading) {
    std::string text;
    std::vector<std::uint8_t> block(read_block);
    for (;;) {
      const std::size_t got = in.read(block);
      if (got == 0) {
        break;
      }
      if (!spend(got, file, 0)) {
        return;
      }
      text.append(reinterpret_cast<const char*>(block.data()), got);
    }
    if (in.read_failed()) {
      report_input_error(input_cause::read_failed, file);
    }
    in.close();
    std::vector<std::uint8_t>().swap(block);

    bool in_comment = false;
    std::uint32_t line_number = 0;
    for (std::size_t start = 0; start < text.size() && !stopped_;) {
      const std::size_t newline = std::min(text.find('\n', start), text.size());
      ++line_number;
      const std::string line =
          without_comments(std::string_view(text).substr(start, newline - start), in_comment);
      start = newline + 1;
      const std::string_view stripped = trimmed(line);
      if (stripped.starts_with('#')) {
        directive(file, line_number, stripped, reading);
      } else if (const auto substituted = substitute(stripped, file, line_number)) {
        tokens(file, line_number, *substituted);
      }
    }
  }

  // The line with its comments taken out, each block comment standing as a space between the
  // words around it; a block comment may run on over the lines that follow.
  static std::string without_comments(std::string_view line, bool& in_comment) {
    std::string kept;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const bool pair = i + 1 < line.size();
      if (in_comment) {
        if (pair && line[i] == '*' && line[i + 1] == '/') {
          in_comment = false;
          kept.push_back(' ');
          ++i;
        }
      } else if (pair && line[i] == '/' && line[i + 1] == '*') {
        in_comment = true;
        ++i;
      } else if (pair && line[i] == '/' && line[i + 1] == '/') {
        break;
      } else {
        kept.push_back(line[i]);
      }
    }
    return kept;
  }

  // Every $NAME replaced by the value defined for it so far, the name running as far as letters,
  // digits and "_" go; a name not defined stays as it stands. None once the budget is spent.
  std::optional<std::string> substitute(std::string_view text, const std::string& file,
                                        std::uint32_t line) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
      std::size_t end = i + 1;
      while (text[i] == '$' && end < text.size() && is_name_char(text[end])) {
        ++end;
      }
      const auto found =
          end > i + 1 ? defines_.find(text.substr(i + 1, end - i - 1)) : defines_.end();
      if (found == defines_.end()) {
        out.append(text.substr(i, end - i));
      } else if (spend(found->second.size(), file, line)) {
        out += found->second;
      } else {
        return std::nullopt;
      }
      i = end;
    }
    return out;
  }

  void directive(const std::string& file, std::uint32_t line, std::string_view text,
                 std::vector<file_identity>& reading) {
    const auto malformed = [&] {
      problem(sfz_problem_kind::malformed_directive, file, line, std::string(text));
    };
    std::string_view rest = text.substr(1);
    std::size_t word = 0;
    while (word < rest.size() && is_name_char(rest[word])) {
      ++word;
    }
    const std::string_view name = rest.substr(0, word);
    rest = trimmed(rest.substr(word));
    if (name == "define") {
      std::size_t end = 1;
      while (end < rest.size() && is_name_char(rest[end])) {
        ++end;
      }
      if (!rest.starts_with('$') || end == 1 || (end < rest.size() && !is_space(rest[end]))) {
        malformed();
        return;
      }
      if (auto value = substitute(trimmed(rest.substr(end)), file, line)) {
        defines_.insert_or_assign(std::string(rest.substr(1, end - 1)), std::move(*value));
      }
    } else if (name == "include") {
      const auto substituted = substitute(rest, file, line);
      if (!substituted) {
        return;
      }
      const std::string_view quoted = *substituted;
      const std::size_t close = quoted.size() > 1 ? quoted.find('"', 1) : std::string_view::npos;
      if (!quoted.starts_with('"') || close == std::string_view::npos || close == 1) {
        malformed();
        return;
      }
      const std::string included(quoted.substr(1, close - 1));
      include(file, line, included, reading);
      tokens(file, line, quoted.substr(close + 1));
    } else {
      malformed();
    }
  }

  void include(const std::string& file, std::uint32_t line, const std::string& included,
               std::vector<file_identity>& reading) {
    const std::optional<std::string> found = finder_.find(folder_of(file), included);
    if (!found) {
      problem(sfz_problem_kind::include_missing, file, line, included);
      return;
    }
    if (depth_ + 1 > sfz_include_depth_limit) {
      problem(sfz_problem_kind::include_too_deep, file, line, included);
      return;
    }
    std::unique_ptr<input_stream> in = open_input_file(*found);
    const std::optional<file_identity> identity = in->identity();
    if (identity && std::find(reading.begin(), reading.end(), *identity) != reading.end()) {
      problem(sfz_problem_kind::include_cycle, file, line, included);
      return;
    }
    if (identity) {
      reading.push_back(*identity);
    }
    ++depth_;
    read_text(*found, *in, reading);
    --depth_;
    if (identity) {
      reading.pop_back();
    }
  }

  // The headers and opcodes of a line.
  void tokens(const std::string& file, std::uint32_t line, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
      if (is_space(text[i])) {
        ++i;
        continue;
      }
      if (text[i] == '<') {
        const std::size_t close = text.find('>', i);
        if (close == std::string_view::npos) {
          problem(sfz_problem_kind::malformed_opcode, file, line,
                  std::string(trimmed(text.substr(i))));
          return;
        }
        header(file, line, text.substr(i + 1, close - i - 1));
        i = close + 1;
        continue;
      }
      std::size_t name_end = i;
      while (name_end < text.size() && is_name_char(text[name_end])) {
        ++name_end;
      }
      if (name_end == i || name_end == text.size() || text[name_end] != '=') {
        // No opcode: the word up to the next space or header stands for itself.
        std::size_t word_end = i;
        while (word_end < text.size() && !is_space(text[word_end]) && text[word_end] != '<') {
          ++word_end;
        }
        problem(sfz_problem_kind::malformed_opcode, file, line,
                std::string(text.substr(i, std::max(word_end, i + 1) - i)));
        i = std::max(word_end, i + 1);
        continue;
      }
      std::size_t value_end = name_end + 1;
      while (value_end < text.size() && text[value_end] != '<' &&
             !(is_space(text[value_end - 1]) && opcode_starts_at(text, value_end))) {
        ++value_end;
      }
      opcode(file, line, text.substr(i, name_end - i),
             trimmed(text.substr(name_end + 1, value_end - name_end - 1)));
      i = value_end;
    }
  }

  void header(const std::string& file, std::uint32_t line, std::string_view name) {
    finish_region();
    name = trimmed(name);
    static constexpr std::array<std::pair<std::string_view, level>, level_count> levels{{
        {"global", level::global},
        {"master", level::master},
        {"group", level::group},
        {"region", level::region},
    }};
    // Headers of SFZ whose opcodes say nothing about which frames are played.
    static constexpr std::array<std::string_view, 4> other_headers{"curve", "effect", "midi",
                                                                   "sample"};
    if (name == "control") {
      control_default_path_.reset();
      current_ = section::control;
      return;
    }
    for (const auto& [text, which] : levels) {
      if (name == text) {
        for (std::size_t l = static_cast<std::size_t>(which); l < level_count; ++l) {
          levels_[l] = {};
        }
        current_ = section::settings;
        current_level_ = which;
        if (which == level::region) {
          region_ = region_place{file, line, region_count_++};
        }
        return;
      }
    }
    current_ = section::ignored;
    if (std::find(other_headers.begin(), other_headers.end(), name) == other_headers.end()) {
      problem(sfz_problem_kind::unknown_header, file, line, std::string(name));
    }
  }

  void opcode(const std::string& file, std::uint32_t line, std::string_view name,
              std::string_view value) {
    const auto ignored = [&] { ++bank_.ignored_opcodes; };
    if (current_ == section::control && name == "default_path") {
      control_default_path_ = std::string(value);
      return;
    }
    if (current_ != section::settings) {
      ignored();
      return;
    }
    region_settings& s = levels_[static_cast<std::size_t>(current_level_)];
    const std::string written = std::string(name) + "=" + std::string(value);
    const auto judged = [&](reading r) {
      if (r != reading::taken) {
        problem(r == reading::malformed ? sfz_problem_kind::malformed_opcode
                                        : sfz_problem_kind::value_out_of_range,
                file, line, written);
      }
      return r == reading::taken;
    };
    const auto position = [&](std::optional<std::uint64_t>& field) {
      std::uint64_t v = 0;
      if (judged(read_position(value, v))) {
        field = v;
      }
    };
    const auto key = [&](std::optional<key_bound>& field) {
      std::uint8_t k = 0;
      if (judged(read_key(value, k))) {
        field = key_bound{k, std::string(value)};
      }
    };
    if (value.empty()) {
      problem(sfz_problem_kind::malformed_opcode, file, line, written);
    } else if (name == "sample") {
      s.sample = std::string(value);
    } else if (name == "offset") {
      position(s.offset);
    } else if (name == "end") {
      position(s.end);
    } else if (name == "loop_start" || name == "loopstart") {
      position(s.loop_start);
    } else if (name == "loop_end" || name == "loopend") {
      position(s.loop_end);
    } else if (name == "loop_mode") {
      if (value == "no_loop" || value == "one_shot") {
        s.loops = false;
      } else if (value == "loop_continuous" || value == "loop_sustain") {
        s.loops = true;
      } else {
        judged(reading::malformed);
      }
    } else if (name == "pitch_keycenter") {
      if (value == "sample") {
        s.keycenter = std::optional<std::uint8_t>();
      } else {
        std::uint8_t k = 0;
        if (judged(read_key(value, k))) {
          s.keycenter = k;
        }
      }
    } else if (name == "lokey") {
      key(s.lokey);
    } else if (name == "hikey") {
      key(s.hikey);
    } else if (name == "key") {
      std::uint8_t k = 0;
      if (judged(read_key(value, k))) {
        s.lokey = s.hikey = key_bound{k, std::string(value)};
        s.keycenter = k;
      }
    } else {
      ignored();
    }
  }

  // The region that the last <region> header began, once the next header or the end shows
  // that nothing more belongs to it.
  void finish_region() {
    if (!region_) {
      return;
    }
    const region_place place = *region_;
    region_.reset();
    region_settings s = levels_[static_cast<std::size_t>(level::region)];
    for (std::size_t l = static_cast<std::size_t>(level::region); l-- > 0;) {
      s = inherited(std::move(s), levels_[l]);
    }
    // What a region takes from the headers above it, and keeps, counts as text of its own: a
    // long name in a group stands once in the text, but is copied for every region below it.
    const auto length = [](const auto& text) { return text ? text->size() : 0; };
    const auto key_length = [](const auto& key) { return key ? key->written.size() : 0; };
    if (!spend(sizeof(played_sample) + length(s.sample) + length(control_default_path_) +
                   key_length(s.lokey) + key_length(s.hikey),
               place.file, place.line)) {
      return;
    }
    if (!s.sample) {
      problem(sfz_problem_kind::region_without_sample, place.file, place.line, {});
      return;
    }
    if (s.sample->starts_with('*')) {
      problem(sfz_problem_kind::generator_skipped, place.file, place.line, *s.sample);
      return;
    }
    std::string written = control_default_path_.value_or("");
    if (!written.empty() && written.back() != '/' && written.back() != '\\') {
      written.push_back('/');
    }
    written += *s.sample;
    const std::optional<std::string> found = finder_.find(base_, written);
    if (!found) {
      problem(sfz_problem_kind::sample_missing, place.file, place.line, written);
      return;
    }

    played_sample sample;
    sample.source.coding = sample_coding::sound_file;
    sample.source.file = *found;
    sample.source.first_frame = s.offset.value_or(0);
    if (s.end && *s.end < sample.source.first_frame) {
      problem(sfz_problem_kind::value_out_of_range, place.file, place.line,
              "end=" + number_text(*s.end));
      s.end.reset();
    }
    if (s.end) {
      sample.source.frames = *s.end + 1 - sample.source.first_frame;
    }
    place_loop(s, place, sample);
    sample.root_key = s.keycenter.value_or(default_keycenter);
    sample.name = replace_extension(own_name_of(*found), "");
    add(place, std::move(sample), key_range(s));
  }

  void place_loop(const region_settings& s, const region_place& place, played_sample& sample) {
    if (s.loops == false) {
      return;
    }
    if (!s.loop_start && !s.loop_end) {
      sample.loop_from_file = true;
      return;
    }
    const std::uint64_t first = sample.source.first_frame;
    if (s.loop_start && s.loop_end && first <= *s.loop_start && *s.loop_start <= *s.loop_end &&
        (!s.end || *s.loop_end <= *s.end)) {
      sample.loop = sample_loop{*s.loop_start - first, *s.loop_end + 1 - first};
      return;
    }
    std::string why;
    if (s.offset) {
      why += "offset=" + number_text(*s.offset) + " ";
    }
    if (s.end) {
      why += "end=" + number_text(*s.end) + " ";
    }
    if (s.loop_start) {
      why += "loop_start=" + number_text(*s.loop_start) + " ";
    }
    if (s.loop_end) {
      why += "loop_end=" + number_text(*s.loop_end) + " ";
    }
    why.pop_back();
    problem(sfz_problem_kind::loop_dropped, place.file, place.line, why);
  }

  // One output for each way a file is played; a region that plays a file as an earlier one
  // did adds only its keys to that output's players.
  void add(const region_place& place, played_sample sample, std::string players) {
    file_key key{identify_named(sample.source.file), {}};
    if (!key.identity) {
      key.path = sample.source.file;
    }
    file_outputs& outputs =
        files_.try_emplace(std::move(key), file_outputs{place.index, {}}).first->second;
    const auto [way, fresh] = outputs.outputs.try_emplace(way_of(sample), bank_.samples.size());
    if (fresh) {
      sample.number = outputs.number;
      sample.variant = static_cast<std::uint32_t>(outputs.outputs.size());
      bank_.samples.push_back(std::move(sample));
      players_.emplace_back();
    }
    if (players_[way->second].insert(players).second) {
      bank_.samples[way->second].players.push_back(std::move(players));
    }
  }

  std::string base_;  // the folder that samples are named from
  sfz_file_finder finder_;
  sfz_bank bank_;
  std::map<std::string, std::string, std::less<>> defines_;
  std::uint64_t spent_ = 0;
  bool stopped_ = false;
  std::size_t depth_ = 0;
  section current_ = section::none;
  level current_level_ = level::global;
  std::array<region_settings, level_count> levels_{};
  std::optional<std::string> control_default_path_;
  std::optional<region_place> region_;
  std::uint32_t region_count_ = 0;
  std::map<file_key, file_outputs> files_;
  std::vector<std::set<std::string>> players_;  // each output's, to keep them once
};

}  // namespace

sfz_bank read_sfz(const std::string& file_name) {
  return sfz_parser(file_name).read(file_name);
}

}  // namespace rondo
