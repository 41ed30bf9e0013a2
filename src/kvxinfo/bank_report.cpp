#include "kvxinfo/bank_report.hpp"

#include <algorithm>
#include <map>
#include <utility>

#include "bank/bank_names.hpp"
#include "base/failure.hpp"
#include "base/number_text.hpp"
#include "kvx/header_layout.hpp"
#include "kvx/kvx_inspection.hpp"
#include "kvxinfo/bank_listing_messages.hpp"
#include "kvxinfo/brief_table.hpp"
#include "kvxinfo/kvx_report.hpp"
#include "platform/path_text.hpp"
#include "text/file_errors.hpp"
#include "text/messages.hpp"
#include "text/name_text.hpp"
#include "text/utf8_text.hpp"
#include "wave/chunk_walk.hpp"
#include "wave/format_search.hpp"
#include "wave/riff_layout.hpp"
#include "wave/sound_container.hpp"
#include "wording/bank_problem_text.hpp"
#include "wording/sfz_problem_text.hpp"

namespace rondo {

namespace {

// What ended the reading of the SoundFont being listed, for the views that give it as values:
// the reporter keeps it here before it throws, and kvxinfo lists one bank at a time.
std::optional<soundfont_problem>& broken_soundfont_slot() {
  static std::optional<soundfont_problem> slot;
  return slot;
}

[[noreturn]] void keep_broken_soundfont(std::string_view bank, const soundfont_problem& problem) {
  broken_soundfont_slot() = problem;
  report_broken_soundfont(bank, problem);
}

bool has_sfz_extension(std::string_view name) {
  return bank_format_of(own_name_of(name)) == bank_format::sfz;
}

bool starts_as_kvx(std::span<const std::uint8_t> head) {
  return head.size() >= magic_width_offset &&
         std::equal(head.begin(), head.begin() + magic_width_offset, header_template.begin());
}

const char* bank_title(listed_bank_kind format) {
  switch (format) {
    case listed_bank_kind::soundfont2:
      return "SoundFont 2";
    case listed_bank_kind::soundfont3:
      return "SoundFont 3";
    case listed_bank_kind::sfz:
      break;
  }
  return "SFZ";
}

const char* bank_format_name(listed_bank_kind format) {
  switch (format) {
    case listed_bank_kind::soundfont2:
      return "sf2";
    case listed_bank_kind::soundfont3:
      return "sf3";
    case listed_bank_kind::sfz:
      break;
  }
  return "sfz";
}

const char* check_name(soundfont_check check) {
  switch (check) {
    case soundfont_check::not_soundfont:
      return "not_soundfont";
    case soundfont_check::past_end_of_file:
      return "past_end_of_file";
    case soundfont_check::past_parent:
      return "past_parent";
    case soundfont_check::partial_records:
      return "partial_records";
    case soundfont_check::missing_chunk:
      return "missing_chunk";
    case soundfont_check::missing_terminal:
      return "missing_terminal";
    case soundfont_check::index_outside_table:
      return "index_outside_table";
    case soundfont_check::rom_sample:
      return "rom_sample";
    case soundfont_check::empty_sample:
      return "empty_sample";
    case soundfont_check::sample_outside_data:
      return "sample_outside_data";
    case soundfont_check::zone_outside_data:
      return "zone_outside_data";
    case soundfont_check::loop_outside_sample:
      return "loop_outside_sample";
    case soundfont_check::unterminated_name:
      return "unterminated_name";
    case soundfont_check::low_bytes_size:
      return "low_bytes_size";
    case soundfont_check::vorbis_end_offset:
      break;
  }
  return "vorbis_end_offset";
}

std::string sfz_problem_text(const sfz_problem& problem) {
  using namespace bank_listing_messages;
  const place_value file = name_at("file", problem.file);
  const place_value what = text_at("problem", sfz_problem_sentence(problem));
  if (problem.line == 0) {
    return fill(sfz_in_file, {file, what});
  }
  return fill(sfz_at_line, {file, number_at("line", problem.line), what});
}

// The texts of each problem the reader left behind, in its order.
std::vector<std::string> problem_texts(const bank_listing& bank) {
  std::vector<std::string> texts;
  for (const soundfont_problem& problem : bank.soundfont_problems) {
    texts.push_back(describe_soundfont_problem(problem));
  }
  for (const sfz_problem& problem : bank.sfz_problems) {
    texts.push_back(sfz_problem_text(problem));
  }
  return texts;
}

// "12", or "12 (2)" for the second way of playing sample 12.
std::string number_of(const played_sample& sample) {
  if (sample.variant == 1) {
    return number_text(sample.number);
  }
  return fill(bank_listing_messages::variant_number,
              {number_at("number", sample.number), number_at("variant", sample.variant)});
}

// The loop's first and last frames, where the bank says them.
std::optional<std::pair<std::uint64_t, std::uint64_t>> loop_ends(const played_sample& sample) {
  if (!sample.loop) {
    return std::nullopt;
  }
  return std::pair(sample.loop->start, sample.loop->end - 1);
}

bool played_by_keys(const bank_listing& bank) {
  return bank.format == listed_bank_kind::sfz;
}

std::string sample_line(const played_sample& sample, bool by_keys) {
  using namespace bank_listing_messages;
  const std::string rate = sample.rate == 0 ? std::string(rate_of_file.view())
                                            : fill(hertz, {number_at("rate", sample.rate)});
  std::string frames;
  if (sample.source.frames) {
    frames = fill(frame_count, {number_at("count", *sample.source.frames),
                                words_at("frames", frames_unit, *sample.source.frames)});
  } else if (sample.source.coding == sample_coding::bank_vorbis) {
    frames = frames_of_vorbis.view();
  } else {
    frames = frames_to_end.view();
  }
  std::string loop(no_loop.view());
  if (const auto frames_of_loop = loop_ends(sample)) {
    loop = fill(loop_frames, {number_at("first", frames_of_loop->first),
                              number_at("last", frames_of_loop->second)});
  } else if (sample.loop_from_file) {
    loop = loop_of_file.view();
  }
  const std::string key =
      sample.root_key ? number_text(*sample.root_key) : std::string(no_key.view());
  std::string players;
  for (const std::string& player : sample.players) {
    players.append(players.empty() ? "" : bank_listing_messages::player_separator.view());
    // Instruments are named as the bank names them; SFZ keys are as the text writes them.
    if (by_keys) {
      players.append(displayed_name(player));
    } else {
      players.append("[").append(displayed_name(player)).append("]");
    }
  }
  if (sample.players.empty()) {
    players = no_instrument.view();
  } else {
    players = by_keys ? fill(keys, {text_at("keys", players)})
                      : fill(instruments, {text_at("players", players)});
  }
  return fill(bank_listing_messages::sample_line,
              {text_at("number", number_of(sample)), name_at("name", sample.name),
               text_at("rate", rate), text_at("frames", frames), text_at("loop", loop),
               text_at("key", key), text_at("players", players)});
}

std::string optional_json(const std::optional<std::uint64_t>& value) {
  return value ? number_text(*value) : "null";
}

std::string signed_json(std::int64_t value) {
  const auto magnitude = static_cast<std::uint64_t>(value);
  std::string text(value < 0 ? "-" : "");
  return text.append(number_text(value < 0 ? 0 - magnitude : magnitude));
}

std::string sample_json(const played_sample& sample, bool by_keys) {
  std::string json = "{\"number\":" + number_text(sample.number);
  json += ",\"variant\":" + number_text(sample.variant);
  json += "," + json_name_fields("name", sample.name);
  json += ",\"rate\":" + (sample.rate == 0 ? std::string("null") : number_text(sample.rate));
  json += ",\"offset\":" + number_text(sample.source.first_frame);
  json += ",\"frames\":" + optional_json(sample.source.frames);
  const auto frames_of_loop = loop_ends(sample);
  json += ",\"loop_start\":" +
          optional_json(frames_of_loop ? std::optional(frames_of_loop->first) : std::nullopt);
  json += ",\"loop_end\":" +
          optional_json(frames_of_loop ? std::optional(frames_of_loop->second) : std::nullopt);
  json += ",\"loop_from_file\":";
  json += sample.loop_from_file ? "true" : "false";
  json += ",\"root_key\":" + optional_json(sample.root_key
                                               ? std::optional<std::uint64_t>(*sample.root_key)
                                               : std::nullopt);
  if (by_keys) {
    json += "," + json_name_fields("sound_file", sample.source.file);
  }
  json += by_keys ? ",\"keys\":[" : ",\"instruments\":[";
  for (std::size_t i = 0; i < sample.players.size(); ++i) {
    // JSON is UTF-8: a name's bytes that are none become U+FFFD.
    json.append(i == 0 ? "" : ",").append(json_string(repaired_utf8(sample.players[i])));
  }
  return json + "]}";
}

std::string problem_json(const soundfont_problem& problem) {
  std::string json = "{\"check\":\"" + std::string(check_name(problem.check)) + "\"";
  json += ",\"table\":" + json_string(problem.table);
  json += ",\"record\":" + number_text(problem.record);
  json += "," + json_name_fields("name", problem.name);
  json += ",\"first\":" + signed_json(problem.first);
  json += ",\"second\":" + signed_json(problem.second);
  return json + ",\"third\":" + signed_json(problem.third) + "}";
}

std::string problem_json(const sfz_problem& problem) {
  std::string json = "{\"check\":\"" + std::string(sfz_problem_name(problem.kind)) + "\"";
  json += "," + json_name_fields("file", problem.file);
  json += ",\"line\":" + number_text(problem.line);
  return json + "," + json_name_fields("text", problem.text) + "}";
}

// What a WAVE file that an SFZ region plays says of itself: its rate and the frames its data
// chunk holds, as far as the file holds them. Only its header is read; any other sound file,
// or one that cannot be read, leaves the figures to kvxprep, which decodes it.
struct sound_file_figures {
  std::uint32_t rate = 0;
  std::uint64_t frames = 0;
};

bool frames_are_whole_blocks(const format_found& found) {
  const std::uint32_t tag = found.format.format_tag == extensible_format
                                ? found.sub_format.value_or(0)
                                : std::uint32_t{found.format.format_tag};
  return (tag == linear_pcm || tag == ieee_float) && found.format.channel_count > 0 &&
         found.format.bits_per_sample > 0 && found.format.sample_rate > 0;
}

std::optional<sound_file_figures> wave_figures(const std::string& file) {
  try {
    const auto in = open_input_file(file);
    const kvx_head head = read_kvx_head(*in);
    if (sound_container_of(head.view()) != sound_container::wave) {
      return std::nullopt;
    }
    const std::optional<format_found> found = search_format(*in);
    if (!found || !frames_are_whole_blocks(*found)) {
      return std::nullopt;
    }
    in->rewind();
    const chunk_index index = index_chunks(*in);
    if (!index.data || !index.data->size) {
      return std::nullopt;
    }
    const std::uint64_t length = in->length();
    const std::uint64_t body = std::min(index.data->body(), length);
    const std::uint64_t bytes = std::min<std::uint64_t>(*index.data->size, length - body);
    const std::uint64_t block =
        std::uint64_t{found->format.channel_count} * ((found->format.bits_per_sample + 7U) / 8U);
    return sound_file_figures{found->format.sample_rate, bytes / block};
  } catch (const failure&) {
    return std::nullopt;
  }
}

// An SFZ region's rate and, without an end opcode, its frames, from its WAVE file's header.
void take_sound_file_figures(std::vector<played_sample>& samples) {
  std::map<std::string, std::optional<sound_file_figures>> read;
  for (played_sample& sample : samples) {
    const auto [at, fresh] = read.try_emplace(sample.source.file);
    if (fresh) {
      at->second = wave_figures(sample.source.file);
    }
    if (!at->second) {
      continue;
    }
    sample.rate = at->second->rate;
    if (!sample.source.frames) {
      const std::uint64_t first = sample.source.first_frame;
      sample.source.frames = at->second->frames > first ? at->second->frames - first : 0;
    }
  }
}

}  // namespace

std::optional<listed_bank_kind> listed_bank_kind_of(std::string_view name,
                                                    std::span<const std::uint8_t> head) {
  // The first bytes as read, so that the file's stream stays behind its head for a kvx file.
  input_stream first_bytes(head);
  if (is_soundfont(first_bytes)) {
    return listed_bank_kind::soundfont2;
  }
  if (has_sfz_extension(name) && !starts_as_kvx(head)) {
    return listed_bank_kind::sfz;
  }
  return std::nullopt;
}

bank_listing list_bank(input_stream& in, const std::string& name, listed_bank_kind format) {
  bank_listing bank{.format = format};
  if (format == listed_bank_kind::sfz) {
    sfz_bank read = read_sfz(name);
    bank.samples = std::move(read.samples);
    bank.sfz_problems = std::move(read.problems);
    take_sound_file_figures(bank.samples);
    return bank;
  }
  broken_soundfont_slot().reset();
  try {
    soundfont_listing read = read_soundfont(in, name, keep_broken_soundfont);
    bank.samples = std::move(read.samples);
    bank.soundfont_problems = std::move(read.problems);
  } catch (const failure&) {
    if (!broken_soundfont_slot()) {
      // The bank's bytes stopped coming while its tables, which lie inside it, were read.
      report_input_error(input_cause::read_failed, name);
    }
    bank.broken = std::move(broken_soundfont_slot());
    broken_soundfont_slot().reset();
  }
  if (std::ranges::any_of(bank.samples, [](const played_sample& sample) {
        return sample.source.coding == sample_coding::bank_vorbis;
      })) {
    bank.format = listed_bank_kind::soundfont3;
  }
  return bank;
}

std::string bank_what(const bank_listing& bank) {
  if (bank.broken) {
    return describe_soundfont_problem(*bank.broken);
  }
  return fill(bank_listing_messages::bank_file, {text_at("format", bank_title(bank.format))});
}

std::string bank_text(std::string_view name, const bank_listing& bank) {
  if (bank.broken) {
    return fill(bank_messages::broken_bank,
                {name_at("file", name), text_at("problem", bank_what(bank))});
  }
  std::string text = other_format_line(name, bank_what(bank));
  for (const played_sample& sample : bank.samples) {
    text += sample_line(sample, played_by_keys(bank));
  }
  return text + bank_problem_lines(bank);
}

std::string bank_problem_lines(const bank_listing& bank) {
  std::string lines;
  for (const std::string& problem : problem_texts(bank)) {
    lines += fill(bank_listing_messages::bank_warning, {text_at("problem", problem)});
  }
  return lines;
}

std::vector<std::vector<std::string>> bank_brief_rows(const bank_listing& bank) {
  std::vector<std::vector<std::string>> rows;
  rows.reserve(bank.samples.size());
  const std::string none = "-";
  for (const played_sample& sample : bank.samples) {
    const std::optional<std::uint64_t> frames = sample.source.frames;
    std::string loop = sample.loop_from_file ? "?" : none;
    if (const auto frames_of_loop = loop_ends(sample)) {
      loop = number_text(frames_of_loop->first) + "-" + number_text(frames_of_loop->second);
    }
    std::string players;
    for (const std::string& player : sample.players) {
      players.append(players.empty() ? "" : bank_listing_messages::player_separator.view())
          .append(displayed_name(player));
    }
    rows.push_back(
        {number_of(sample), displayed_name(sample.name),
         sample.rate == 0 ? none : number_text(sample.rate), frames ? number_text(*frames) : none,
         frames && sample.rate != 0 ? seconds_text(*frames, sample.rate) : none, loop,
         sample.root_key ? number_text(*sample.root_key) : none, players.empty() ? none : players});
  }
  return rows;
}

void print_json_bank(std::FILE* console, std::string_view name, const bank_listing& bank,
                     std::uint8_t first_byte) {
  std::string json = json_not_kvx(name, "not_kvx", bank_format_name(bank.format), first_byte);
  json += ",\"listed\":";
  json += bank.broken ? "false" : "true";
  json += ",\"samples\":[";
  for (std::size_t i = 0; i < bank.samples.size(); ++i) {
    json.append(i == 0 ? "" : ",").append(sample_json(bank.samples[i], played_by_keys(bank)));
  }
  json += "],\"bank_problems\":[";
  bool first = true;
  const auto add = [&](const std::string& problem) {
    json.append(first ? "" : ",").append(problem);
    first = false;
  };
  if (bank.broken) {
    add(problem_json(*bank.broken));
  }
  for (const soundfont_problem& problem : bank.soundfont_problems) {
    add(problem_json(problem));
  }
  for (const sfz_problem& problem : bank.sfz_problems) {
    add(problem_json(problem));
  }
  print(console, json.append("]}\n"));
}

}  // namespace rondo
