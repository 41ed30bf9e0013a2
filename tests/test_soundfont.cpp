// The SoundFont reader on banks built here byte by byte: one row per reading rule and per kind
// of broken bank, and what each problem says.

#include <gtest/gtest.h>

#include "support/case_table.hpp"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "bank/soundfont_reader.hpp"
#include "base/failure.hpp"
#include "support/sjis_oracle.hpp"
#include "support/soundfont_builder.hpp"
#include "text/language.hpp"
#include "wording/bank_problem_text.hpp"

namespace rondo {

// gtest shows a problem by its text.
std::ostream& operator<<(std::ostream& os, const soundfont_problem& p) {
  return os << describe_soundfont_problem(p);
}

namespace {

using test::bytes;
using test::sf_generator;
using test::sf_instrument;
using test::sf_sample;
using test::soundfont_recipe;
using test::zone_of;

// What a listed sample says, with positions counted in the bank's sample data: frames of
// 16-bit data, bytes of a Vorbis sample's stream.
struct seen_sample {
  std::uint32_t number = 0;
  std::uint32_t variant = 1;
  std::string name{};
  std::uint64_t first = 0;
  std::uint64_t length = 0;
  std::optional<sample_loop> loop{};
  std::optional<std::uint8_t> root_key = 60;
  std::vector<std::string> players{};
  std::uint64_t first_frame = 0;  // a Vorbis sample's first frame played
  sample_coding coding = sample_coding::bank_pcm16;

  friend bool operator==(const seen_sample&, const seen_sample&) = default;
};

std::ostream& operator<<(std::ostream& os, const seen_sample& s) {
  os << "{" << s.number << "/" << s.variant << " " << s.name << " at " << s.first << " +"
     << s.length << " from " << s.first_frame;
  if (s.loop) {
    os << " loop " << s.loop->start << "-" << s.loop->end;
  }
  os << " root " << (s.root_key ? int{*s.root_key} : -1) << " by";
  for (const std::string& player : s.players) {
    os << " " << player;
  }

  return os << " coding " << static_cast<int>(s.coding) << "}";
}

std::vector<seen_sample> seen(const soundfont_listing& listing, const bytes& bank) {
  const std::uint64_t data = test::chunk_offset(bank, "smpl") + 8;
  const std::uint64_t low = test::chunk_offset(bank, "sm24") + 8;
  std::vector<seen_sample> out;
  for (const played_sample& s : listing.samples) {
    EXPECT_EQ(s.source.file, "bank.sf2");
    EXPECT_EQ(s.rate, 22050U);
    seen_sample view{.number = s.number,
                     .variant = s.variant,
                     .name = s.name,
                     .loop = s.loop,
                     .root_key = s.root_key,
                     .players = s.players,
                     .first_frame = s.source.first_frame,
                     .coding = s.source.coding};
    if (s.source.coding == sample_coding::bank_vorbis) {
      view.first = s.source.data_offset - data;
      view.length = s.source.data_bytes;
      EXPECT_FALSE(s.source.frames);
    } else {
      view.first = (s.source.data_offset - data) / 2;
      view.length = s.source.frames.value_or(0);
      EXPECT_EQ(s.source.data_bytes, 2 * view.length);
      EXPECT_EQ(s.source.first_frame, 0U);
      if (s.source.coding == sample_coding::bank_pcm24) {
        EXPECT_EQ(s.source.low_offset, low + view.first);
      }
    }
    out.push_back(view);
  }
  return out;
}

sf_sample mono(std::string name, std::uint32_t start, std::uint32_t end, std::uint32_t loop_start,
               std::uint32_t loop_end) {
  return {.name = std::move(name),
          .start = start,
          .end = end,
          .loop_start = loop_start,
          .loop_end = loop_end};
}

constexpr std::uint16_t start_offset = 0;
constexpr std::uint16_t end_offset = 1;
constexpr std::uint16_t loop_start_offset = 2;
constexpr std::uint16_t loop_end_offset = 3;
constexpr std::uint16_t start_coarse = 4;
constexpr std::uint16_t end_coarse = 12;
constexpr std::uint16_t loop_start_coarse = 45;
constexpr std::uint16_t loop_end_coarse = 50;
constexpr std::uint16_t modes = 54;
constexpr std::uint16_t root_key = 58;

std::uint16_t minus(std::uint16_t value) {
  return static_cast<std::uint16_t>(0x10000 - value);
}

const sf_generator looped{modes, 1};

struct reading_case {
  std::string name;
  soundfont_recipe bank{};
  std::vector<seen_sample> listed{};
  std::vector<soundfont_problem> problems = {};
  std::vector<sample_pair> pairs = {};
  std::vector<soundfont_preset> presets = {};  // compared where given
};

class SoundFontReading : public ::testing::TestWithParam<reading_case> {};

TEST_P(SoundFontReading, ListsEachSampleAsItIsPlayed) {
  const reading_case& row = GetParam();
  const bytes bank = test::soundfont(row.bank);
  input_stream in(bank);
  const soundfont_listing listing = read_soundfont(in, "bank.sf2", report_broken_soundfont);
  EXPECT_EQ(seen(listing, bank), row.listed);
  EXPECT_EQ(listing.problems, row.problems);
  EXPECT_EQ(listing.pairs, row.pairs);
  // Each player by the number of the instrument it names.
  for (const played_sample& s : listing.samples) {
    ASSERT_EQ(s.instruments.size(), s.players.size()) << s.name;
    for (std::size_t i = 0; i < s.players.size(); ++i) {
      ASSERT_LT(s.instruments[i], row.bank.instruments.size());
      EXPECT_EQ(row.bank.instruments[s.instruments[i]].name, s.players[i]);
    }
  }
  if (!row.presets.empty()) {
    EXPECT_EQ(listing.presets, row.presets);
  }
}

const sf_sample piano = mono("Piano", 100, 600, 200, 400);

soundfont_recipe one_zone(std::vector<sf_generator> generators, sf_sample sample = piano) {
  return {.samples = {sample}, .instruments = {{"Grand", {zone_of(0, std::move(generators))}}}};
}

seen_sample piano_played(std::optional<sample_loop> loop,
                         std::vector<std::string> players = {"Grand"}) {
  return {.name = "Piano", .first = 100, .length = 500, .loop = loop, .players = players};
}

const std::vector<reading_case> reading_rows{
    // The end loop is the first frame behind the loop.
    {.name = "EndLoopIsExclusive",
     .bank = one_zone({looped}),
     .listed = {piano_played(sample_loop{100, 300})}},
    {.name = "LoopsUntilRelease", .bank = one_zone({{modes, 3}}),
     .listed = {piano_played(sample_loop{100, 300})}},
    {.name = "ModeZeroDoesNotLoop", .bank = one_zone({{modes, 0}}), .listed = {piano_played({})}},
    {.name = "ModeTwoDoesNotLoop", .bank = one_zone({{modes, 2}}), .listed = {piano_played({})}},
    {.name = "NoModeDoesNotLoop", .bank = one_zone({}), .listed = {piano_played({})}},
    {.name = "FineOffsetsMoveTheFramesAndTheLoop",
     .bank = one_zone({looped,
                       {start_offset, 10},
                       {end_offset, minus(20)},
                       {loop_start_offset, 5},
                       {loop_end_offset, minus(5)}}),
     .listed = {{.name = "Piano",
                 .first = 110,
                 .length = 470,
                 .loop = sample_loop{95, 285},
                 .players = {"Grand"}}}},
    {.name = "CoarseOffsetsCount32768Frames",
     .bank = {.data_bytes = 200000,
              .samples = {mono("Long", 0, 100000, 1000, 30000)},
              .instruments = {{"Strings",
                               {zone_of(0, {looped,
                                            {start_coarse, 1},
                                            {end_coarse, minus(1)},
                                            {loop_start_coarse, 1},
                                            {loop_end_coarse, 1}})}}}},
     .listed = {{.name = "Long",
                 .first = 32768,
                 .length = 100000 - 2 * 32768,
                 .loop = sample_loop{1000, 30000},
                 .players = {"Strings"}}}},
    // The first zone without a sample gives the others' defaults; a zone's own value wins.
    {.name = "GlobalZoneGivesDefaults",
     .bank = {.samples = {piano, mono("Bass", 700, 900, 750, 850)},
              .instruments = {{"Grand",
                               {{looped, {root_key, 64}}, zone_of(0), zone_of(1, {{modes, 0}})}}}},
     .listed = {{.name = "Piano",
                 .first = 100,
                 .length = 500,
                 .loop = sample_loop{100, 300},
                 .root_key = 64,
                 .players = {"Grand"}},
                {.number = 1, .name = "Bass", .first = 700, .length = 200, .root_key = 64,
                 .players = {"Grand"}}}},
    {.name = "ZoneWithoutSampleAfterTheFirstIsNoGlobalZone",
     .bank = {.samples = {piano},
              .instruments = {{"Grand", {zone_of(0), {looped}, zone_of(0)}}}},
     .listed = {piano_played({})}},
    // Ways of playing one sample, numbered by the first zone that plays each; an instrument
    // is named once per way, in the bank's order.
    {.name = "TwoWaysGiveTwoVariants",
     .bank = {.samples = {piano},
              .instruments = {{"Grand", {zone_of(0, {looped}), zone_of(0, {looped})}},
                              {"Dry", {zone_of(0)}},
                              {"Bright", {zone_of(0, {looped})}}}},
     .listed = {piano_played(sample_loop{100, 300}, {"Grand", "Bright"}),
                {.variant = 2, .name = "Piano", .first = 100, .length = 500, .players = {"Dry"}}}},
    {.name = "OtherOffsetsGiveAVariant",
     .bank = {.samples = {piano},
              .instruments = {{"Grand", {zone_of(0, {looped}), zone_of(0, {looped,
                                                                            {start_offset, 50}})}}}},
     .listed = {piano_played(sample_loop{100, 300}),
                {.variant = 2,
                 .name = "Piano",
                 .first = 150,
                 .length = 450,
                 .loop = sample_loop{50, 250},
                 .players = {"Grand"}}}},
    {.name = "UnusedSampleIsListedWithoutLoop",
     .bank = {.samples = {piano, mono("Spare", 700, 900, 750, 850)},
              .instruments = {{"Grand", {zone_of(0, {looped})}}}},
     .listed = {piano_played(sample_loop{100, 300}),
                {.number = 1, .name = "Spare", .first = 700, .length = 200}}},
    {.name = "PresetsAreListedWithTheInstrumentsTheyPlay",
     .bank = {.samples = {piano, mono("Spare", 700, 900, 750, 850)},
              .instruments = {{"Grand", {zone_of(0)}}, {"Other", {zone_of(0), zone_of(1)}}},
              .presets = {{"Soft", {{{41, 1}}}},
                          {"Concert", {{{41, 0}}, {{41, 1}}}},
                          {"Unused", {}},
                          {"Nowhere", {{{41, 9}}}}}},
     .listed = {{.name = "Piano",
                 .first = 100,
                 .length = 500,
                 .players = {"Grand", "Other"}},
                {.number = 1,
                 .name = "Spare",
                 .first = 700,
                 .length = 200,
                 .players = {"Other"}}},
     .problems = {{.check = soundfont_check::index_outside_table,
                   .table = "pgen",
                   .record = 3,
                   .first = 9,
                   .second = 2}},
     .presets = {{"Soft", {1}}, {"Concert", {0, 1}}, {"Unused", {}}, {"Nowhere", {}}}},
    {.name = "RootKeyFromTheSampleOrTheZone",
     .bank = {.samples = {{.name = "Drum", .start = 0, .end = 50, .pitch = 255},
                          {.name = "Bell", .start = 50, .end = 90, .pitch = 72}},
              .instruments = {{"Kit", {zone_of(0), zone_of(1, {{root_key, 80}})}}}},
     .listed = {{.name = "Drum", .first = 0, .length = 50, .root_key = {}, .players = {"Kit"}},
                {.number = 1, .name = "Bell", .first = 50, .length = 40, .root_key = 80,
                 .players = {"Kit"}}}},
    {.name = "RomSampleIsSkipped",
     .bank = {.samples = {{.name = "Rom", .start = 0, .end = 50, .type = 0x8001}, piano},
              .instruments = {{"Grand", {zone_of(0), zone_of(1)}}}},
     .listed = {{.number = 1, .name = "Piano", .first = 100, .length = 500,
                 .players = {"Grand"}}},
     .problems = {{.check = soundfont_check::rom_sample, .record = 0, .name = "Rom"}}},
    {.name = "LowBytesMakeA24BitBank",
     .bank = {.low_bytes = 1000, .samples = {piano}},
     .listed = {{.name = "Piano", .first = 100, .length = 500,
                 .coding = sample_coding::bank_pcm24}}},
    {.name = "LowBytesOfAnotherLengthAreLeftOut",
     .bank = {.low_bytes = 998, .samples = {piano}},
     .listed = {{.name = "Piano", .first = 100, .length = 500}},
     .problems = {{.check = soundfont_check::low_bytes_size, .table = "sm24", .first = 998,
                   .second = 1000}}},
    // SoundFont 3: the bounds are bytes of the data, the loop frames of the decoded sample.
    {.name = "VorbisSampleByBytes",
     .bank = one_zone({looped, {start_offset, 10}},
                      {.name = "Flute", .start = 300, .end = 1700, .loop_start = 40,
                       .loop_end = 900, .type = 0x11}),
     .listed = {{.name = "Flute",
                 .first = 300,
                 .length = 1400,
                 .loop = sample_loop{30, 890},
                 .players = {"Grand"},
                 .first_frame = 10,
                 .coding = sample_coding::bank_vorbis}}},
    {.name = "StereoHalvesStayMonoAndPair",
     .bank = {.samples = {{.name = "Pad L", .start = 0, .end = 100, .link = 1, .type = 4},
                          {.name = "Pad R", .start = 100, .end = 200, .link = 0, .type = 2},
                          {.name = "Odd R", .start = 200, .end = 300, .link = 0, .type = 2}}},
     .listed = {{.name = "Pad L", .first = 0, .length = 100},
                {.number = 1, .name = "Pad R", .first = 100, .length = 100},
                {.number = 2, .name = "Odd R", .first = 200, .length = 100}},
     .pairs = {{0, 1}}},
    // Broken banks that can still be listed.
    {.name = "LoopOutsideItsSampleIsLeftOut",
     .bank = one_zone({looped}, mono("Piano", 100, 600, 200, 601)),
     .listed = {piano_played({})},
     .problems = {{.check = soundfont_check::loop_outside_sample, .record = 0, .name = "Piano",
                   .first = 100, .second = 501, .third = 500}}},
    {.name = "NameWithoutZeroTakesAllTwentyBytes",
     .bank = {.samples = {mono("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0, 10, 0, 0)}},
     .listed = {{.name = "ABCDEFGHIJKLMNOPQRST", .first = 0, .length = 10}},
     .problems = {{.check = soundfont_check::unterminated_name, .record = 0,
                   .name = "ABCDEFGHIJKLMNOPQRST"}}},
    {.name = "ZeroLengthSampleIsNotListed",
     .bank = {.samples = {mono("Nothing", 50, 50, 0, 0), piano}},
     .listed = {{.number = 1, .name = "Piano", .first = 100, .length = 500}},
     .problems = {{.check = soundfont_check::empty_sample, .record = 0, .name = "Nothing",
                   .first = 50, .second = 50}}},
    {.name = "SampleOutsideTheDataIsNotListed",
     .bank = {.samples = {mono("Past", 900, 1001, 0, 0), mono("Back", 50, 40, 0, 0), piano}},
     .listed = {{.number = 2, .name = "Piano", .first = 100, .length = 500}},
     .problems = {{.check = soundfont_check::sample_outside_data, .record = 0, .name = "Past",
                   .first = 900, .second = 1001, .third = 1000},
                  {.check = soundfont_check::sample_outside_data, .record = 1, .name = "Back",
                   .first = 50, .second = 40, .third = 1000}}},
    {.name = "ZoneOutsideTheDataIsLeftOut",
     .bank = one_zone({{end_offset, 401}}),
     .listed = {{.name = "Piano", .first = 100, .length = 500}},
     .problems = {{.check = soundfont_check::zone_outside_data, .record = 0, .name = "Piano",
                   .first = 100, .second = 1001, .third = 1000}}},
    {.name = "SampleIdOutsideTheHeaders",
     .bank = {.samples = {piano}, .instruments = {{"Grand", {zone_of(1)}}}},
     .listed = {{.name = "Piano", .first = 100, .length = 500}},
     .problems = {{.check = soundfont_check::index_outside_table, .table = "igen", .record = 0,
                   .first = 1, .second = 1}}},
    {.name = "BagIndexPastTheBags",
     .bank = {.samples = {piano},
              .instruments = {{"Grand", {zone_of(0, {looped})}}},
              .replaced = {{"inst", [] {
                              bytes inst;
                              test::append_name(inst, "Grand");
                              test::append_u16(inst, 0);
                              test::append_name(inst, "EOI");
                              test::append_u16(inst, 5);
                              return inst;
                            }()}}},
     .listed = {{.name = "Piano", .first = 100, .length = 500}},
     .problems = {{.check = soundfont_check::index_outside_table, .table = "inst", .record = 1,
                   .first = 5, .second = 2}}},
    {.name = "GeneratorIndexGoingBack",
     .bank = {.samples = {piano},
              .instruments = {{"Grand", {zone_of(0, {looped})}}},
              .replaced = {{"ibag", {2, 0, 0, 0, 1, 0, 0, 0}}}},
     .listed = {{.name = "Piano", .first = 100, .length = 500}},
     .problems = {{.check = soundfont_check::index_outside_table, .table = "ibag", .record = 1,
                   .first = 1, .second = 3}}},
    {.name = "EmptyTableHasNoTerminalRecord",
     .bank = {.samples = {piano}, .replaced = {{"inst", {}}}},
     .listed = {{.name = "Piano", .first = 100, .length = 500}},
     .problems = {{.check = soundfont_check::missing_terminal, .table = "inst"}}},
};

INSTANTIATE_TEST_SUITE_P(Banks, SoundFontReading, ::testing::ValuesIn(reading_rows),
                         test::case_name{});

// Banks that cannot be listed end the reading with a status of 1 and the problem's text.
struct broken_case {
  std::string name;
  bytes bank;
  soundfont_problem problem;
};

class BrokenSoundFont : public ::testing::TestWithParam<broken_case> {};

failure failure_of(auto&& step) {
  try {
    step();
  } catch (const failure& error) {
    return error;
  }
  ADD_FAILURE() << "no failure";
  return {};
}

TEST_P(BrokenSoundFont, EndsTheReadingWithItsProblem) {
  const broken_case& row = GetParam();
  input_stream in(row.bank);
  const failure met = failure_of(
      [&] { static_cast<void>(read_soundfont(in, "bank.sf2", report_broken_soundfont)); });
  const failure expected = failure_of([&] { report_broken_soundfont("bank.sf2", row.problem); });
  EXPECT_EQ(met, expected) << met.text;
  EXPECT_EQ(met.status, file_error_status);
}

const soundfont_recipe plain{.samples = {piano}};
const bytes plain_bank = test::soundfont(plain);
const std::size_t smpl_at = test::chunk_offset(plain_bank, "smpl");

// The bank with the first chunk of one id under another.
bytes renamed(bytes bank, std::string_view id, std::string_view other) {
  std::copy(other.begin(), other.end(),
            bank.begin() + static_cast<std::ptrdiff_t>(test::chunk_offset(bank, id)));
  return bank;
}

bytes cut(bytes bank, std::size_t length) {
  bank.resize(length);
  return bank;
}

const std::vector<broken_case> broken_rows{
    {"NotRiff", test::starting_with("RIFX", 100), {.check = soundfont_check::not_soundfont}},
    {"AWaveFile", test::form("RIFF", "WAVE"), {.check = soundfont_check::not_soundfont}},
    {"ChunkPastItsParent",
     test::with_chunk_size(plain_bank, "smpl", 2002),
     {.check = soundfont_check::past_parent,
      .table = "smpl",
      .first = static_cast<std::int64_t>(smpl_at),
      .second = static_cast<std::int64_t>(smpl_at + 8 + 2002),
      .third = static_cast<std::int64_t>(smpl_at + 8 + 2000)}},
    {"BankCutShort",
     cut(plain_bank, plain_bank.size() - 1),
     {.check = soundfont_check::past_end_of_file,
      .table = "RIFF",
      .first = 0,
      .second = static_cast<std::int64_t>(plain_bank.size()),
      .third = static_cast<std::int64_t>(plain_bank.size() - 1)}},
    {"SampleDataLongerThanTheFile",
     test::with_chunk_size(plain_bank, "smpl", 0x7FFFFFFF),
     {.check = soundfont_check::past_end_of_file,
      .table = "smpl",
      .first = static_cast<std::int64_t>(smpl_at),
      .second = static_cast<std::int64_t>(smpl_at + 8 + 0x7FFFFFFF),
      .third = static_cast<std::int64_t>(plain_bank.size())}},
    {"PartialRecords",
     test::soundfont({.samples = {piano}, .replaced = {{"shdr", bytes(45, 0)}}}),
     {.check = soundfont_check::partial_records, .table = "shdr", .first = 45, .second = 46}},
    {"NoSampleHeaders",
     test::soundfont({.samples = {piano}, .dropped = {"shdr"}}),
     {.check = soundfont_check::missing_chunk, .table = "shdr"}},
    {"NoSampleData",
     renamed(plain_bank, "smpl", "junk"),
     {.check = soundfont_check::missing_chunk, .table = "smpl"}},
};

INSTANTIATE_TEST_SUITE_P(Banks, BrokenSoundFont, ::testing::ValuesIn(broken_rows),
                         test::case_name{});

// What each problem says, in Japanese and in English: positions may be negative, a chunk's id
// may be empty, and a Vorbis sample's length unknown.
struct text_case : test::named_case {
  soundfont_problem problem;
  std::u8string japanese;
  std::string english;
};

class SoundFontProblemText : public ::testing::TestWithParam<text_case> {};

TEST_P(SoundFontProblemText, SaysWhatIsWrongAndWhatIsDone) {
  const text_case& row = GetParam();
  EXPECT_EQ(describe_soundfont_problem(row.problem), test::sjis(row.japanese));
  const message_language_scope english(language::english);
  EXPECT_EQ(describe_soundfont_problem(row.problem), row.english);
}

TEST(SoundFontProblemText, ABrokenBankIsNamedBeforeItsProblem) {
  const failure met = failure_of([] {
    report_broken_soundfont("bank.sf2", {.check = soundfont_check::missing_chunk, .table = "smpl"});
  });
  EXPECT_EQ(met.status, file_error_status);
  EXPECT_EQ(met.text, test::sjis(u8"ファイル[bank.sf2]: smplチャンクがありません。\n"));
}

const soundfont_problem piano_c4{.record = 12, .name = "Piano C4"};

soundfont_problem about_piano(soundfont_check check, std::int64_t first, std::int64_t second,
                              std::int64_t third) {
  soundfont_problem problem = piano_c4;
  problem.check = check;
  problem.first = first;
  problem.second = second;
  problem.third = third;
  return problem;
}

INSTANTIATE_TEST_SUITE_P(
    Checks, SoundFontProblemText,
    ::testing::Values(
        text_case{"NotSoundFont",
                  {.check = soundfont_check::not_soundfont},
                  u8"SoundFontのバンクではありません。",
                  "not a SoundFont bank."},
        text_case{
            "PastEndOfFile",
            {.check = soundfont_check::past_end_of_file,
             .table = "smpl",
             .first = 100,
             .second = 2000,
             .third = 1500},
            u8"smplチャンク(100バイト目)は2000バイト目で終わり、ファイルの終わり1500バイト目を"
            u8"越えています。",
            "the smpl chunk at byte 100 ends at byte 2000, past the end of the file at byte "
            "1500."},
        text_case{"PastParentWithoutAnId",
                  {.check = soundfont_check::past_parent, .first = 40, .second = 48, .third = 44},
                  u8"チャンク(40バイト目)は48バイト目で終わり、それを収めるチャンクの終わり44バイト"
                  u8"目を越えています。",
                  "the  chunk at byte 40 ends at byte 48, past the end of the chunk holding it at "
                  "byte 44."},
        text_case{
            "PartialRecords",
            {.check = soundfont_check::partial_records, .table = "shdr", .first = 45, .second = 46},
            u8"shdrの表の長さ45バイトは46バイトのレコードで割り切れません。",
            "the shdr table of 45 bytes is not a whole number of 46-byte records."},
        text_case{"MissingChunk",
                  {.check = soundfont_check::missing_chunk, .table = "pbag"},
                  u8"pbagチャンクがありません。",
                  "the pbag chunk is missing."},
        text_case{"MissingTerminal",
                  {.check = soundfont_check::missing_terminal, .table = "inst"},
                  u8"instの表にはレコードがありません(終端のレコードもありません)。",
                  "the inst table is empty, without even its terminal record."},
        text_case{"IndexOutsideTable",
                  {.check = soundfont_check::index_outside_table,
                   .table = "ibag",
                   .record = 3,
                   .first = 70,
                   .second = 9},
                  u8"ibagの表のレコード3が指す70番は表の外です(表は9個)。",
                  "the ibag table: record 3 points at 70, outside its table of 9 records."},
        text_case{
            "LowBytesSize",
            {.check = soundfont_check::low_bytes_size, .first = 999, .second = 1000},
            u8"sm24チャンクの999バイトはsmplの1000フレームに合わないので、16ビットで読みます。",
            "the sm24 chunk of 999 bytes does not match the 1000 frames of smpl; the samples "
            "are read as 16-bit."},
        text_case{"RomSample", about_piano(soundfont_check::rom_sample, 0, 0, 0),
                  u8"サンプル12[Piano C4]はROMのサンプルなので省きます。",
                  "sample 12 [Piano C4] is a ROM sample and is skipped."},
        text_case{"EmptySample", about_piano(soundfont_check::empty_sample, 8, 8, 0),
                  u8"サンプル12[Piano C4]にはフレームがないので省きます。",
                  "sample 12 [Piano C4] has no frames and is skipped."},
        text_case{"SampleOutsideData",
                  about_piano(soundfont_check::sample_outside_data, 10, 5000, 4000),
                  u8"サンプル12[Piano C4](10から5000)はサンプルデータ(長さ4000)の外にあるので省き"
                  u8"ます。",
                  "sample 12 [Piano C4] (10 to 5000) lies outside the sample data (4000 long) and "
                  "is skipped."},
        text_case{"ZoneOutsideData",
                  about_piano(soundfont_check::zone_outside_data, -20, 300, 4000),
                  u8"サンプル12[Piano C4]を-20から300で鳴らす指定はサンプルデータ(長さ4000)の外に"
                  u8"あるので、その指定は省きます。",
                  "sample 12 [Piano C4]: a zone plays it from -20 to 300, outside the sample data "
                  "(4000 long); that zone is skipped."},
        text_case{
            "LoopOutsideSample", about_piano(soundfont_check::loop_outside_sample, 100, 900, 800),
            u8"サンプル12[Piano C4]のループ100から900はサンプル(長さ800)の外にあるので、ループ"
            u8"なしで鳴らします。",
            "sample 12 [Piano C4]: its loop from 100 to 900 lies outside the sample (800 "
            "long); it is played without the loop."},
        text_case{
            "LoopOutsideAVorbisSample",
            about_piano(soundfont_check::loop_outside_sample, -3, 900, 0),
            u8"サンプル12[Piano C4]のループ-3から900はサンプルの外にあるので、ループなしで鳴ら"
            u8"します。",
            "sample 12 [Piano C4]: its loop from -3 to 900 lies outside the sample; it is "
            "played without the loop."},
        text_case{"UnterminatedName", about_piano(soundfont_check::unterminated_name, 0, 0, 0),
                  u8"サンプル12[Piano C4]の名前は20バイトあり、終わりの0がありません。",
                  "sample 12 [Piano C4]: its name fills 20 bytes without a terminating zero."},
        text_case{
            "VorbisEndOffset", about_piano(soundfont_check::vorbis_end_offset, -32768, 0, 0),
            u8"サンプル12[Piano C4]の終わりを指定が-32768フレーム動かしますが、Vorbisのサンプル"
            u8"ではデコードしないと分からないので、最後まで鳴らします。",
            "sample 12 [Piano C4]: a zone moves the end of this Vorbis sample by -32768 "
            "frames, which cannot be placed without decoding it; it is played to its end."}),
    test::case_name());

TEST(SoundFontReading, TellsASoundFontByItsFirstBytes) {
  input_stream bank(plain_bank);
  EXPECT_TRUE(is_soundfont(bank));
  const bytes wave = test::form("RIFF", "WAVE");
  input_stream other(wave);
  EXPECT_FALSE(is_soundfont(other));
}

}  // namespace
}  // namespace rondo
