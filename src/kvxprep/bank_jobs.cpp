#include "kvxprep/bank_jobs.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "bank/sfz_reader.hpp"
#include "bank/soundfont_reader.hpp"
#include "base/ascii_case.hpp"
#include "base/failure.hpp"
#include "base/number_text.hpp"
#include "kvxprep/library_reason.hpp"
#include "kvxprep/prep_messages.hpp"
#include "program/companion_input.hpp"
#include "text/portable_name.hpp"
#include "wording/bank_problem_text.hpp"
#include "wording/sfz_problem_text.hpp"

namespace rondo {

namespace {

// A sample's number has at least this many digits, so that a folder lists them in order.
constexpr std::size_t number_digits = 4;
// What an output's own name holds behind the number and the sample's name: the variant and the
// longest extension (" (4294967295)" and ".prep.wav", with room to spare).
constexpr std::size_t room_behind_name = 32;

std::string stem_of(const played_sample& sample) {
  std::string stem = portable_file_name(
      number_text(sample.number, 10, number_digits).append(" ").append(sample.name),
      portable_name_bytes - room_behind_name);
  if (sample.variant > 1) {
    stem.append(" (").append(number_text(sample.variant)).append(")");
  }
  return stem;
}

bool any_matches(const std::vector<std::string>& patterns, const std::string& name) {
  return std::ranges::any_of(
      patterns, [&](const std::string& pattern) { return wildcard_matches(pattern, name); });
}

// Whether --pick takes the sample: by its own name, the name of an instrument that plays it, or
// that of a preset that plays one of them (`by_preset`, by number).
bool picked(const played_sample& sample, const std::vector<std::string>& picks,
            const std::set<std::uint32_t>& by_preset) {
  return picks.empty() || any_matches(picks, sample.name) ||
         std::ranges::any_of(
             sample.players,
             [&](const std::string& player) { return any_matches(picks, player); }) ||
         std::ranges::any_of(sample.instruments, [&](std::uint32_t instrument) {
           return by_preset.contains(instrument);
         });
}

void take_samples(std::vector<played_sample> samples, const prep_options& options,
                  bank_contents& contents, const std::set<std::uint32_t>& by_preset = {}) {
  for (played_sample& sample : samples) {
    if (picked(sample, options.picks, by_preset)) {
      std::string stem = stem_of(sample);
      contents.samples.push_back({std::move(sample), std::move(stem)});
    }
  }
}

// The right half of a stereo pair as the second channel of the left's output.
void weave(played_sample& left, const played_sample& right) {
  sample_source& source = left.source;
  source.right_offset = right.source.data_offset;
  source.right_low_offset = right.source.low_offset;
  source.data_bytes = std::min(source.data_bytes, right.source.data_bytes);
  source.frames = source.data_bytes / 2;
}

// With --pairs mix: each way the left half of a stereo pair is played takes the right half as a
// second channel where the right is played the same way (as many frames, the same loop), and
// the outputs of the right half so taken are left out. A way of the left that the right never
// plays alike stays apart, as do Vorbis streams, which cannot be woven: each with a word.
void mix_pairs(soundfont_listing& listing, const std::string& bank, bank_contents& contents) {
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::size_t> by_way;
  for (std::size_t i = 0; i < listing.samples.size(); ++i) {
    by_way.emplace(std::pair(listing.samples[i].number, listing.samples[i].variant), i);
  }
  std::vector<bool> taken(listing.samples.size(), false);
  for (const sample_pair& pair : listing.pairs) {
    const auto first_right = by_way.find({pair.right, 1});
    const auto first_left = by_way.find({pair.left, 1});
    if (pair.left == pair.right || first_right == by_way.end() || first_left == by_way.end()) {
      continue;
    }
    const played_sample& left = listing.samples[first_left->second];
    const played_sample& right = listing.samples[first_right->second];
    if (left.source.coding == sample_coding::bank_vorbis ||
        right.source.coding == sample_coding::bank_vorbis) {
      contents.warnings +=
          prep_messages::pair_apart(bank, pair.left, left.name, pair.right, right.name);
      continue;
    }
    bool apart = false;
    for (std::uint32_t variant = 1;; ++variant) {
      const auto way = by_way.find({pair.left, variant});
      if (way == by_way.end()) {
        break;
      }
      played_sample& left_way = listing.samples[way->second];
      std::optional<std::size_t> partner;
      for (std::uint32_t other = 1; !partner; ++other) {
        const auto right_way = by_way.find({pair.right, other});
        if (right_way == by_way.end()) {
          break;
        }
        const played_sample& candidate = listing.samples[right_way->second];
        if (candidate.source.frames == left_way.source.frames && candidate.loop == left_way.loop) {
          partner = right_way->second;
        }
      }
      if (!partner) {
        apart = true;
        continue;
      }
      weave(left_way, listing.samples[*partner]);
      taken[*partner] = true;
    }
    if (apart) {
      contents.warnings +=
          prep_messages::pair_apart(bank, pair.left, left.name, pair.right, right.name);
    }
  }
  std::vector<played_sample> kept;
  for (std::size_t i = 0; i < listing.samples.size(); ++i) {
    if (!taken[i]) {
      kept.push_back(std::move(listing.samples[i]));
    }
  }
  listing.samples = std::move(kept);
}

void read_soundfont_bank(const std::string& bank, const prep_options& options,
                         bank_contents& contents) {
  soundfont_listing listing;
  {
    const std::unique_ptr<input_stream> in = open_input_naming_cause(bank);
    listing = read_soundfont(*in, bank, report_broken_soundfont);
  }
  for (const soundfont_problem& problem : listing.problems) {
    const std::string line =
        fill(bank_messages::broken_bank,
             {name_at("file", bank), text_at("problem", describe_soundfont_problem(problem))});
    (soundfont_problem_is_note(problem.check) ? contents.warnings : contents.errors) += line;
  }
  if (options.mix_pairs) {
    mix_pairs(listing, bank, contents);
  }
  // The instruments of the presets that --pick names.
  std::set<std::uint32_t> by_preset;
  for (const soundfont_preset& preset : listing.presets) {
    if (any_matches(options.picks, preset.name)) {
      by_preset.insert(preset.instruments.begin(), preset.instruments.end());
    }
  }
  take_samples(std::move(listing.samples), options, contents, by_preset);
}

void read_sfz_bank(const std::string& bank, const prep_options& options, bank_contents& contents) {
  sfz_bank read = read_sfz(bank);
  for (const sfz_problem& problem : read.problems) {
    (sfz_problem_is_note(problem.kind) ? contents.warnings : contents.errors) +=
        describe_sfz_problem(problem);
  }
  if (options.verbose && read.ignored_opcodes > 0) {
    contents.warnings += prep_messages::ignored_opcodes(bank, read.ignored_opcodes);
  }
  std::set<std::string> files;
  for (const played_sample& sample : read.samples) {
    if (files.insert(sample.source.file).second) {
      contents.sample_files.push_back(sample.source.file);
    }
  }
  take_samples(std::move(read.samples), options, contents);
}

// One pattern character, or a set "[...]", starting at `at` against a character of the text;
// `at` moves past what was read. A bracket that closes no set stands for itself.
bool one_matches(std::string_view pattern, std::size_t& at, char c) {
  const char folded = lower_ascii(c);
  const char first = pattern[at];
  if (first == '?') {
    ++at;
    return true;
  }
  if (first == '[') {
    std::size_t i = at + 1;
    const bool negated = i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^');
    i += negated ? 1 : 0;
    // A "]" first in the set is one of its characters.
    const std::size_t close = pattern.find(']', i + 1);
    if (close != std::string_view::npos) {
      bool found = false;
      while (i < close) {
        if (i + 2 < close && pattern[i + 1] == '-') {
          found =
              found || (folded >= lower_ascii(pattern[i]) && folded <= lower_ascii(pattern[i + 2]));
          i += 3;
        } else {
          found = found || folded == lower_ascii(pattern[i]);
          ++i;
        }
      }
      at = close + 1;
      return found != negated;
    }
  }
  ++at;
  return lower_ascii(first) == folded;
}

}  // namespace

bank_contents read_bank(const std::string& bank, bank_format format, const prep_options& options) {
  bank_contents contents;
  try {
    if (format == bank_format::soundfont) {
      read_soundfont_bank(bank, options, contents);
    } else {
      read_sfz_bank(bank, options, contents);
    }
  } catch (const failure& error) {
    // A bank whose file ends inside its tables is named as a file that cannot be read.
    contents.errors +=
        error.status == premature_end_status
            ? prep_messages::not_a_sound_file(bank, prep_messages::library_reason::malformed)
            : error_message(error);
    contents.samples.clear();
    return contents;
  }
  if (!options.picks.empty() && contents.samples.empty()) {
    contents.warnings += prep_messages::nothing_picked(bank);
  }
  return contents;
}

std::string bank_sample_name(std::string_view bank, std::string_view stem) {
  return std::string(bank).append(":").append(stem);
}

bool wildcard_matches(std::string_view pattern, std::string_view text) {
  std::size_t p = 0;
  std::size_t t = 0;
  // Where the last "*" stood, and the text it stood for up to now: a mismatch behind it lets the
  // star take one character more.
  std::optional<std::size_t> star;
  std::size_t star_text = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = ++p;
      star_text = t;
      continue;
    }
    std::size_t next = p;
    if (p < pattern.size() && one_matches(pattern, next, text[t])) {
      p = next;
      ++t;
      continue;
    }
    if (!star) {
      return false;
    }
    p = *star;
    t = ++star_text;
  }
  while (p < pattern.size() && pattern[p] == '*') {
    ++p;
  }
  return p == pattern.size();
}

}  // namespace rondo
