#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bank/played_sample.hpp"
#include "bank/sfz_reader.hpp"
#include "bank/soundfont_reader.hpp"
#include "platform/input_stream.hpp"

namespace rondo {

// A sample bank that kvxinfo lists. A SoundFont holding Vorbis samples is a SoundFont 3 one.
enum class listed_bank_kind : std::uint8_t { soundfont2, soundfont3, sfz };

// What the bank's reader found: the samples as they are played, in the bank's order, and what
// it left out; for a SoundFont that cannot be listed, what ends its reading, and no sample.
struct bank_listing {
  listed_bank_kind format = listed_bank_kind::soundfont2;
  std::vector<played_sample> samples{};
  std::vector<soundfont_problem> soundfont_problems{};
  std::vector<sfz_problem> sfz_problems{};
  std::optional<soundfont_problem> broken = std::nullopt;
};

// Whether the file is a bank: a SoundFont by its first bytes, an SFZ text (which has no magic)
// by the extension .sfz of its name, in any case, unless its first bytes are a kvx file's.
std::optional<listed_bank_kind> listed_bank_kind_of(std::string_view name,
                                                    std::span<const std::uint8_t> head);

// Lists the bank with its reader, which reads its tables or its text, never a sample.
bank_listing list_bank(input_stream& in, const std::string& name, listed_bank_kind format);

// What the bank is, behind "ファイル[name]は", or the line of what keeps it from being listed.
std::string bank_what(const bank_listing& bank);
// The lines of the text view: what the bank is, one line for each sample and one for each
// problem; for a bank that cannot be listed the line that names it and what is wrong.
std::string bank_text(std::string_view name, const bank_listing& bank);

// The --brief table's cells of each sample: number, name (as the messages show it), rate,
// frames, seconds, loop, root key, who plays it; "-" where a figure is not known or not there.
std::vector<std::vector<std::string>> bank_brief_rows(const bank_listing& bank);
// The lines behind the samples in --brief: the bank's problems, as in the text view.
std::string bank_problem_lines(const bank_listing& bank);

// One JSON object on one line, as for another sound format ("not_kvx" with the bank's
// "format"), with the bank's "listed", "samples" and "bank_problems".
void print_json_bank(std::FILE* console, std::string_view name, const bank_listing& bank,
                     std::uint8_t first_byte);

}  // namespace rondo
