// kvxprep over sample banks that the tests build: SoundFont 2 banks of 16 and 24 bits, an SF3
// bank of Ogg Vorbis samples and SFZ files over WAVE files. Each sample as played gives the bytes
// that the same sample gives written out as a mono WAVE file with its loop; the folder, the
// names, the bank's problems and the options that touch a bank.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/case_table.hpp"
#include "support/kvxprep_runs.hpp"
#include "support/platform.hpp"
#include "support/sound_files.hpp"
#include "support/soundfont_builder.hpp"
#include "support/wave_builder.hpp"

namespace rondo {
namespace {

using test::bytes;
using test::utf8;

// Two partials and a slow swell, so that a loop's seam and a rate change both show in the bytes;
// a loop of 20 periods is seamless.
std::vector<std::int16_t> tone(std::size_t frames, double period) {
  std::vector<std::int16_t> levels;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i);
    const double swell = 0.6 + 0.3 * std::sin(2 * std::numbers::pi * t / (20 * period));
    const double value = swell * (0.7 * std::sin(2 * std::numbers::pi * t / period) +
                                  0.2 * std::sin(6 * std::numbers::pi * t / period));
    levels.push_back(static_cast<std::int16_t>(std::lround(value * 20000.0)));
  }
  return levels;
}

bytes pcm16(const std::vector<std::int16_t>& levels) {
  bytes out;
  for (const std::int16_t level : levels) {
    test::append_u16(out, static_cast<std::uint16_t>(level));
  }
  return out;
}

// A sampler chunk with one forward loop from `start` to its last frame `last`.
bytes smpl_loop(std::uint32_t start, std::uint32_t last) {
  bytes out;
  for (const std::uint32_t field : {0u, 0u, 45351u, 60u, 0u, 0u, 0u, 1u, 0u}) {
    test::append_u32(out, field);
  }
  for (const std::uint32_t field : {0u, 0u, start, last, 0u, 0u}) {
    test::append_u32(out, field);
  }
  return out;
}

bytes wave_of(const bytes& data, std::uint32_t rate, std::uint16_t bits,
              std::optional<std::pair<std::uint32_t, std::uint32_t>> loop) {
  std::vector<bytes> chunks{test::chunk(
      "fmt ", test::fmt_payload({.tag = 1, .channels = 1, .rate = rate, .bits = bits}))};
  if (loop) {
    chunks.push_back(test::chunk("smpl", smpl_loop(loop->first, loop->second)));
  }
  chunks.push_back(test::chunk("data", data));
  return test::riff(chunks);
}

// The bank of the tests: "Pad", 3000 frames looped from 700 up to 2300 (the first frame after
// the loop, as SoundFont has it) and played by an instrument; "Hit", 1200 frames that no
// instrument plays, 46 frames of silence after Pad as banks leave between samples.
constexpr std::uint32_t pad_frames = 3000;
constexpr std::uint32_t pad_loop_start = 700;
constexpr std::uint32_t pad_loop_end = 2300;
constexpr std::uint32_t hit_start = pad_frames + 46;
constexpr std::uint32_t hit_frames = 1200;

const std::vector<std::int16_t>& pad_levels() {
  static const std::vector<std::int16_t> levels = tone(pad_frames, 80.0);
  return levels;
}
const std::vector<std::int16_t>& hit_levels() {
  static const std::vector<std::int16_t> levels = tone(hit_frames, 23.0);
  return levels;
}

bytes bank_data() {
  std::vector<std::int16_t> all = pad_levels();
  all.resize(hit_start, 0);
  all.insert(all.end(), hit_levels().begin(), hit_levels().end());
  all.resize(all.size() + 46, 0);
  return pcm16(all);
}

test::soundfont_recipe bank_recipe(std::uint32_t rate = 22050) {
  return {.data = bank_data(),
          .samples = {{.name = "Pad",
                       .start = 0,
                       .end = pad_frames,
                       .loop_start = pad_loop_start,
                       .loop_end = pad_loop_end,
                       .rate = rate},
                      {.name = "Hit",
                       .start = hit_start,
                       .end = hit_start + hit_frames,
                       .loop_start = hit_start + 10,
                       .loop_end = hit_start + 900,
                       .rate = rate}},
          .instruments = {{"Strings", {test::zone_of(0, {{54, 1}})}}}};
}

class KvxprepBank : public test::kvxprep_test {
 protected:
  test::program_result run(std::vector<std::string> args) const { return kvxprep(args); }

  // The output of kvxprep for one file, with the options given.
  bytes converted(const std::string& input, std::vector<std::string> args,
                  const std::string& output) const {
    args.push_back(input);
    const test::program_result result = kvxprep(args);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    return read_file(output);
  }

  void write_pair(std::vector<test::sf_instrument> instruments);
};

struct identity_case : test::named_case {
  std::vector<std::string> args;
  std::uint32_t rate = 22050;
};

class BankMatchesWave : public KvxprepBank, public ::testing::WithParamInterface<identity_case> {};

// The text with every name of the first kind replaced by the second.
std::string renamed(std::string text,
                    const std::vector<std::pair<std::string, std::string>>& names) {
  for (const auto& [from, to] : names) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
      text.replace(at, from.size(), to);
      at += to.size();
    }
  }
  return text;
}

// The looped sample against the WAVE file with its loop in smpl (end = end loop - 1), the unused
// one against the WAVE file without a loop, in one run each: the same bytes, and the same
// messages but for the names.
TEST_P(BankMatchesWave, SampleByteForByte) {
  const identity_case& c = GetParam();
  write_file("bank.sf2", test::soundfont(bank_recipe(c.rate)));
  write_file("pad.wav",
             wave_of(pcm16(pad_levels()), c.rate, 16, std::pair(pad_loop_start, pad_loop_end - 1)));
  write_file("hit.wav", wave_of(pcm16(hit_levels()), c.rate, 16, std::nullopt));
  std::vector<std::string> args = c.args;
  args.emplace_back("bank.sf2");
  const test::program_result from_bank = kvxprep(args);
  args = c.args;
  args.insert(args.end(), {"pad.wav", "hit.wav"});
  const test::program_result from_waves = kvxprep(args);
  ASSERT_EQ(from_bank.exit_status, 0) << from_bank.err;
  ASSERT_EQ(from_waves.exit_status, 0) << from_waves.err;
  EXPECT_EQ(
      renamed(from_bank.err, {{"bank.sf2:0000 Pad", "pad.wav"}, {"bank.sf2:0001 Hit", "hit.wav"}}),
      from_waves.err);
  const bytes pad = read_file("pad.kvx");
  ASSERT_FALSE(pad.empty());
  EXPECT_EQ(read_file("bank/0000 Pad.kvx"), pad);
  EXPECT_EQ(read_file("bank/0001 Hit.kvx"), read_file("hit.kvx"));
  const auto decoded = test::decode_kvx(pad);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->loop_mode, 0xFF);
}

INSTANTIATE_TEST_SUITE_P(
    Options, BankMatchesWave,
    ::testing::Values(identity_case{{"OwnRate"}, {}}, identity_case{{"Rate11025"}, {"-r", "11025"}},
                      identity_case{{"From32000"}, {}, 32000},
                      identity_case{{"EightBits"}, {"-b", "8", "-r", "15630"}},
                      identity_case{{"Normalized"}, {"--normalize", "-j", "2"}},
                      identity_case{{"NormalizedSet"}, {"--normalize=set"}},
                      identity_case{{"Crossfaded"}, {"--crossfade", "5", "-r", "44100"}},
                      identity_case{{"FoundLoop"}, {"--find-loop"}}),
    test::case_name());

// A 24-bit bank: the low bytes of sm24 below smpl's 16 bits, as a 24-bit WAVE file holds them.
TEST_F(KvxprepBank, TwentyFourBitBankIsReadWithItsLowBytes) {
  test::soundfont_recipe recipe = bank_recipe();
  bytes low;
  for (std::size_t i = 0; i < recipe.data->size() / 2; ++i) {
    low.push_back(static_cast<std::uint8_t>(i * 37 + 11));
  }
  recipe.low_data = low;
  write_file("bank.sf2", test::soundfont(recipe));
  bytes pad24;
  for (std::size_t i = 0; i < pad_frames; ++i) {
    pad24.push_back(low[i]);
    pad24.push_back((*recipe.data)[2 * i]);
    pad24.push_back((*recipe.data)[2 * i + 1]);
  }
  write_file("pad.wav", wave_of(pad24, 22050, 24, std::pair(pad_loop_start, pad_loop_end - 1)));
  ASSERT_EQ(run({"bank.sf2"}).exit_status, 0);
  const bytes pad = converted("pad.wav", {}, "pad.kvx");
  EXPECT_EQ(read_file("bank/0000 Pad.kvx"), pad);
  // The low bytes change what is written: dither over 24 bits is not a 16-bit copy.
  write_file("pad16.wav",
             wave_of(pcm16(pad_levels()), 22050, 16, std::pair(pad_loop_start, pad_loop_end - 1)));
  EXPECT_NE(converted("pad16.wav", {}, "pad16.kvx"), pad);
}

// A zone's address offsets move the frames it plays; a sample played two ways gives two files.
TEST_F(KvxprepBank, ZonesThatPlayASampleOtherwiseGiveOneFileEach) {
  test::soundfont_recipe recipe = bank_recipe();
  // Offsets of 100 frames at the start and 50 at the end, and a loop moved by them too.
  recipe.instruments.push_back(
      {"Short", {test::zone_of(0, {{0, 100}, {1, static_cast<std::uint16_t>(-50)}, {54, 1}})}});
  write_file("bank.sf2", test::soundfont(recipe));
  const std::vector<std::int16_t> played(pad_levels().begin() + 100, pad_levels().end() - 50);
  write_file("short.wav", wave_of(pcm16(played), 22050, 16,
                                  std::pair(pad_loop_start - 100, pad_loop_end - 101)));
  const test::program_result result = run({"bank.sf2"});
  ASSERT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(files(),
            (std::vector<std::string>{"bank.sf2", "bank/0000 Pad (2).kvx", "bank/0000 Pad.kvx",
                                      "bank/0001 Hit.kvx", "short.wav"}));
  EXPECT_EQ(read_file("bank/0000 Pad (2).kvx"), converted("short.wav", {}, "short.kvx"));
}

// What a run over a bank leaves and says: the bank's problems named, the folder and the names.
struct bank_case : test::named_case {
  test::soundfont_recipe recipe = bank_recipe();
  std::vector<std::string> args;
  int status = 0;
  std::u8string err = u8"";
  std::vector<std::string> files;  // every file below the test's folder afterwards
  std::u8string out = u8"";
  std::vector<std::pair<std::string, bytes>> more = {};  // made before the run
};

class BankRun : public KvxprepBank, public ::testing::WithParamInterface<bank_case> {};

TEST_P(BankRun, LeavesAndSaysWhatItShould) {
  const bank_case& c = GetParam();
  write_file("bank.sf2", test::soundfont(c.recipe));
  for (const auto& [name, content] : c.more) {
    std::filesystem::create_directories(path(name).parent_path());
    write_file(name, content);
  }
  const test::program_result result = run(c.args);
  EXPECT_EQ(result.exit_status, c.status);
  EXPECT_EQ(result.err, utf8(c.err));
  EXPECT_EQ(result.out, utf8(c.out));
  EXPECT_EQ(files(), c.files);
}

test::soundfont_recipe with_samples(std::vector<test::sf_sample> samples) {
  test::soundfont_recipe recipe = bank_recipe();
  recipe.samples = std::move(samples);
  recipe.instruments = {};
  return recipe;
}

test::soundfont_recipe with_zones(std::vector<std::vector<test::sf_generator>> zones) {
  test::soundfont_recipe recipe = bank_recipe();
  recipe.instruments = {{"Strings", std::move(zones)}};
  return recipe;
}

// An output's name in a bank's folder as messages show it, with the system's separator.
std::u8string in_bank(std::u8string_view own) {
  return std::u8string(u8"bank") + (test::on_windows ? u8"\\" : u8"/") + std::u8string(own);
}

const std::vector<std::string> both_outputs{"bank.sf2", "bank/0000 Pad.kvx", "bank/0001 Hit.kvx"};

INSTANTIATE_TEST_SUITE_P(
    Banks, BankRun,
    ::testing::Values(
        bank_case{{"OutputsGoToTheBanksFolder"}, bank_recipe(), {"bank.sf2"}, 0, u8"",
                  both_outputs},
        bank_case{{"UnderTheOutputFolder"},
                  bank_recipe(),
                  {"-d", "out", "set/bank.sf2"},
                  0,
                  u8"",
                  {"bank.sf2", "out/.keep", "out/bank/0000 Pad.kvx", "out/bank/0001 Hit.kvx",
                   "set/bank.sf2"},
                  u8"",
                  {{"set/bank.sf2", test::soundfont(bank_recipe())}, {"out/.keep", {}}}},
        bank_case{{"FoundInAFolderInAnyCase"},
                  bank_recipe(),
                  {"set"},
                  0,
                  u8"",
                  {"bank.sf2", "set/BANK.SF2", "set/BANK/0000 Pad.kvx", "set/BANK/0001 Hit.kvx"},
                  u8"",
                  {{"set/BANK.SF2", test::soundfont(bank_recipe())}}},
        bank_case{{"DryRunShowsTheOutputsAndWritesNothing"},
                  bank_recipe(),
                  {"-n", "bank.sf2"},
                  0,
                  u8"",
                  {"bank.sf2"},
                  u8"bank.sf2:0000 Pad -> " + in_bank(u8"0000 Pad.kvx") +
                      u8": 22050Hz、16ビット、2300フレーム、4856バイト、ループ開始700、長さ1600"
                      u8"フレーム\n"
                      u8"bank.sf2:0001 Hit -> " +
                      in_bank(u8"0001 Hit.kvx") +
                      u8": 22050Hz、16ビット、1200フレーム、2656バイト、ループなし\n"},
        bank_case{{"NamesAreMadeSafeForEveryFileSystem"},
                  with_samples({{.name = "a/b:c?*", .start = 0, .end = 1000},
                                {.name = "CON. ", .start = 1000, .end = 2000},
                                {.name = "", .start = 2000, .end = 2500}}),
                  {"bank.sf2"},
                  0,
                  u8"",
                  {"bank.sf2", "bank/0000 a_b_c__.kvx", "bank/0001 CON.kvx", "bank/0002.kvx"}},
        bank_case{{"PickChoosesByTheSamplesName"},
                  bank_recipe(),
                  {"--pick", "h*", "bank.sf2"},
                  0,
                  u8"",
                  {"bank.sf2", "bank/0001 Hit.kvx"}},
        bank_case{{"PickChoosesByTheInstrumentsName"},
                  bank_recipe(),
                  {"--pick", "x", "--pick", "STR?NG[Ss]", "bank.sf2"},
                  0,
                  u8"",
                  {"bank.sf2", "bank/0000 Pad.kvx"}},
        bank_case{{"PickChoosesByThePresetsName"},
                  [] {
                    test::soundfont_recipe recipe = bank_recipe();
                    recipe.instruments.push_back({"Drums", {test::zone_of(1)}});
                    recipe.presets = {{"Warm Pad", {{{41, 0}}}}, {"Kit", {{{41, 1}}}}};
                    return recipe;
                  }(),
                  {"--pick", "warm*", "bank.sf2"},
                  0,
                  u8"",
                  {"bank.sf2", "bank/0000 Pad.kvx"}},
        bank_case{{"PickThatTakesNothingSaysSo"},
                  bank_recipe(),
                  {"--pick", "piano*", "bank.sf2"},
                  0,
                  u8"ファイル[bank.sf2]には--pickに合うサンプルがありません。\n",
                  {"bank.sf2"}},
        bank_case{{"LoopIsRefusedForABank"},
                  bank_recipe(),
                  {"-l", "100", "a.wav", "bank.sf2"},
                  3,
                  u8"オプション[--loop]はバンク[bank.sf2]には使えません。サンプルそれぞれのループを"
                  u8"使います。使い方は「kvxprep --help」で表示します。\n",
                  {"a.wav", "bank.sf2"},
                  u8"",
                  {{"a.wav", test::simple_wave({}, test::ramp(40))}}},
        bank_case{{"NoLoopIsRefusedForABankToo"},
                  bank_recipe(),
                  {"-l", "none", "bank.sf2"},
                  3,
                  u8"オプション[--loop]はバンク[bank.sf2]には使えません。サンプルそれぞれのループを"
                  u8"使います。使い方は「kvxprep --help」で表示します。\n",
                  {"bank.sf2"}},
        bank_case{{"RomSampleIsSkippedWithAWord"},
                  with_samples({{.name = "Pad", .start = 0, .end = 1000},
                                {.name = "Rom", .start = 0, .end = 500, .type = 0x8001}}),
                  {"bank.sf2"},
                  0,
                  u8"ファイル[bank.sf2]: サンプル1[Rom]はROMのサンプルなので省きます。\n",
                  {"bank.sf2", "bank/0000 Pad.kvx"}},
        bank_case{{"QuietSilencesTheBanksNotes"},
                  with_samples({{.name = "Pad", .start = 0, .end = 1000},
                                {.name = "Rom", .start = 0, .end = 500, .type = 0x8001}}),
                  {"-q", "bank.sf2"},
                  0,
                  u8"",
                  {"bank.sf2", "bank/0000 Pad.kvx"}},
        bank_case{{"SampleOutsideTheDataFailsAndTheOthersConvert"},
                  with_samples({{.name = "Pad", .start = 0, .end = 1000},
                                {.name = "Far", .start = 1000, .end = 90000}}),
                  {"-q", "bank.sf2"},
                  1,
                  u8"ファイル[bank.sf2]: サンプル1[Far](1000から90000)はサンプルデータ(長さ4292)"
                  u8"の外にあるので省きます。\n",
                  {"bank.sf2", "bank/0000 Pad.kvx"}},
        bank_case{{"LoopOutsideItsSampleIsDropped"},
                  with_zones({test::zone_of(0, {{3, 2000}, {54, 1}})}),
                  {"bank.sf2"},
                  1,
                  u8"ファイル[bank.sf2]: サンプル0[Pad]のループ700から4300はサンプル(長さ3000)"
                  u8"の外にあるので、ループなしで鳴らします。\n",
                  both_outputs},
        bank_case{{"EmptySampleFails"},
                  with_samples({{.name = "Pad", .start = 0, .end = 1000},
                                {.name = "None", .start = 1000, .end = 1000}}),
                  {"bank.sf2"},
                  1,
                  u8"ファイル[bank.sf2]: サンプル1[None]にはフレームがないので省きます。\n",
                  {"bank.sf2", "bank/0000 Pad.kvx"}},
        bank_case{{"BrokenBankGivesNothing"},
                  [] {
                    test::soundfont_recipe recipe = bank_recipe();
                    recipe.dropped = {"shdr"};
                    return recipe;
                  }(),
                  {"bank.sf2"},
                  1,
                  u8"ファイル[bank.sf2]: shdrチャンクがありません。\n",
                  {"bank.sf2"}},
        bank_case{{"NotABankAtAll"},
                  bank_recipe(),
                  {"a.sf3", "bank.sf2"},
                  1,
                  u8"ファイル[a.sf3]: SoundFontのバンクではありません。\n",
                  {"a.sf3", "bank.sf2", "bank/0000 Pad.kvx", "bank/0001 Hit.kvx"},
                  u8"",
                  {{"a.sf3", test::simple_wave({}, test::ramp(40))}}},
        bank_case{{"MissingBank"},
                  bank_recipe(),
                  {"none.sf2"},
                  1,
                  u8"ファイル[none.sf2]が見つかりません。\n",
                  {"bank.sf2"}},
        bank_case{{"AFileWhereTheFolderGoesFailsEachSample"},
                  with_samples({{.name = "Pad", .start = 0, .end = 1000}}),
                  {"bank.sf2"},
                  1,
                  u8"ファイル[" + in_bank(u8"0000 Pad.kvx") + u8"]が開けません。\n",
                  {"bank", "bank.sf2"},
                  u8"",
                  {{"bank", {}}}},
        bank_case{{"TwoBanksOfOneNameMeetInTheirFolder"},
                  with_samples({{.name = "Pad", .start = 0, .end = 1000}}),
                  {"bank.sf2", "bank.sf3"},
                  1,
                  u8"ファイル[bank.sf3:0000 Pad]の出力[" + in_bank(u8"0000 Pad.kvx") +
                      u8"]は、先の入力[bank.sf2:0000 Pad]の出力と同じ名前です。\n",
                  {"bank.sf2", "bank.sf3", "bank/0000 Pad.kvx"},
                  u8"",
                  {{"bank.sf3", test::soundfont(with_samples({{.name = "Pad", .start = 0,
                                                               .end = 1000}}))}}}),
    test::case_name());

std::vector<double> as_doubles(const std::vector<std::int16_t>& levels) {
  std::vector<double> samples;
  for (const std::int16_t level : levels) {
    samples.push_back(level / 32768.0);
  }
  return samples;
}

bytes text_bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// An SFZ file with the regions of the SoundFont bank gives its bytes: the sample files found
// with "\" read as a separator and their names in another case, the region's offset, end and
// loop (its end inclusive), the sample file's own loop where the region gives none, a missing
// sample named with its line while the other regions go on.
TEST_F(KvxprepBank, SfzRegionsGiveTheBytesOfTheSoundFontsSamples) {
  write_file("bank.sf2", test::soundfont(bank_recipe()));
  std::filesystem::create_directories(path("sfz/samples"));
  // Pad with frames behind it, which the region's end leaves out.
  std::vector<std::int16_t> longer(100, 500);
  longer.insert(longer.end(), pad_levels().begin(), pad_levels().end());
  longer.resize(longer.size() + 40, 1000);
  write_file("sfz/samples/pad.wav", wave_of(pcm16(longer), 22050, 16, std::nullopt));
  write_file("sfz/samples/Hit.wav", wave_of(pcm16(hit_levels()), 22050, 16, std::pair(10U, 899U)));
  write_file("sfz/bank.sfz", text_bytes("// exported\n"
                                        "<control> default_path=Samples\\\n"
                                        "<group> loop_mode=loop_continuous amp_veltrack=0\n"
                                        "<region> sample=PAD.wav offset=100 end=3099\n"
                                        "  loop_start=800 loop_end=2399 lokey=c4 hikey=e4\n"
                                        "<region> sample=missing.wav\n"
                                        "<region> sample=hit.wav\n"));
  ASSERT_EQ(run({"-d", ".", "bank.sf2"}).exit_status, 0);
  const test::program_result result = run({"-q", "sfz/bank.sfz"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err, utf8(u8"ファイル[sfz/bank.sfz]の6行目: リージョンのサンプル"
                             u8"[Samples\\missing.wav]が見つからないので、このリージョンは"
                             u8"省きます。\n"));
  EXPECT_EQ(read_file("sfz/bank/0000 pad.kvx"), read_file("bank/0000 Pad.kvx"));
  // Hit's own loop, from its sampler chunk, as the file alone gives it.
  write_file("hit.wav", wave_of(pcm16(hit_levels()), 22050, 16, std::pair(10U, 899U)));
  ASSERT_EQ(run({"hit.wav"}).exit_status, 0);
  EXPECT_EQ(read_file("sfz/bank/0002 Hit.kvx"), read_file("hit.kvx"));
}

// An SF3 bank: each sample an Ogg Vorbis stream in the sample data, its loop in frames of the
// decoded sample, which gives the bytes of the same stream as an Ogg file with that loop.
TEST_F(KvxprepBank, Sf3SampleIsDecodedFromItsStream) {
  const test::sound_format vorbis{SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 22050};
  try {
    test::write_sound(path("pad.ogg"), vorbis, as_doubles(pad_levels()));
  } catch (const std::runtime_error& error) {
    GTEST_SKIP() << "this libsndfile writes no Vorbis: " << error.what();
  }
  bytes stream = read_file("pad.ogg");
  const auto length = static_cast<std::uint32_t>(stream.size());
  stream.resize(stream.size() + stream.size() % 2, 0);
  write_file("bank.sf3",
             test::soundfont({.data = stream,
                              .samples = {{.name = "Pad",
                                           .start = 0,
                                           .end = length,
                                           .loop_start = pad_loop_start,
                                           .loop_end = pad_loop_end,
                                           .type = 0x11}},
                              .instruments = {{"Strings", {test::zone_of(0, {{54, 1}})}}}}));
  const test::program_result result = run({"bank.sf3"});
  ASSERT_EQ(result.exit_status, 0) << result.err;
  const std::string loop = std::to_string(pad_loop_start) + ":" + std::to_string(pad_loop_end - 1);
  ASSERT_EQ(run({"-l", loop, "pad.ogg"}).exit_status, 0);
  const bytes pad = read_file("pad.kvx");
  ASSERT_FALSE(pad.empty());
  EXPECT_EQ(read_file("bank/0000 Pad.kvx"), pad);
}

// A stereo pair in bank.sf2 (Pad L, the pad; Pad R, a tone; both looped alike), played by the
// given instruments, and pad.wav: the pair as a stereo WAVE file, its kvx file beside it.
void KvxprepBank::write_pair(std::vector<test::sf_instrument> instruments) {
  const std::vector<std::int16_t> right = tone(pad_frames, 40.0);
  std::vector<std::int16_t> all = pad_levels();
  all.resize(hit_start, 0);
  all.insert(all.end(), right.begin(), right.end());
  all.resize(all.size() + 46, 0);
  const auto pair_sample = [](std::string name, std::uint32_t start, std::uint16_t link,
                              std::uint16_t type) {
    return test::sf_sample{.name = std::move(name),
                           .start = start,
                           .end = start + pad_frames,
                           .loop_start = start + pad_loop_start,
                           .loop_end = start + pad_loop_end,
                           .link = link,
                           .type = type};
  };
  write_file("bank.sf2", test::soundfont({.data = pcm16(all),
                                          .samples = {pair_sample("Pad L", 0, 1, 4),
                                                      pair_sample("Pad R", hit_start, 0, 2)},
                                          .instruments = std::move(instruments)}));
  bytes stereo;
  for (std::size_t i = 0; i < pad_frames; ++i) {
    test::append_u16(stereo, static_cast<std::uint16_t>(pad_levels()[i]));
    test::append_u16(stereo, static_cast<std::uint16_t>(right[i]));
  }
  std::vector<bytes> chunks{
      test::chunk("fmt ", test::fmt_payload({.tag = 1, .channels = 2, .rate = 22050, .bits = 16})),
      test::chunk("smpl", smpl_loop(pad_loop_start, pad_loop_end - 1)),
      test::chunk("data", stereo)};
  write_file("pad.wav", test::riff(chunks));
  ASSERT_EQ(run({"-r", "11025", "pad.wav"}).exit_status, 0);
}

// With --pairs mix one file, the mean of the two as the stereo WAVE file of both halves gives
// it; without, one file for each half.
TEST_F(KvxprepBank, PairsMixIntoOneFileOrStayApart) {
  write_pair({{"Strings", {test::zone_of(0, {{54, 1}}), test::zone_of(1, {{54, 1}})}}});
  const test::program_result mixed = run({"-r", "11025", "--pairs", "mix", "bank.sf2"});
  ASSERT_EQ(mixed.exit_status, 0) << mixed.err;
  EXPECT_EQ(files(),
            (std::vector<std::string>{"bank.sf2", "bank/0000 Pad L.kvx", "pad.kvx", "pad.wav"}));
  EXPECT_EQ(read_file("bank/0000 Pad L.kvx"), read_file("pad.kvx"));
  // One half of the pair, as -c takes one channel of the stereo file.
  ASSERT_EQ(run({"-r", "11025", "-c", "2", "-o", "right.kvx", "pad.wav"}).exit_status, 0);
  std::filesystem::remove_all(path("bank"));
  ASSERT_EQ(run({"-r", "11025", "--pairs", "apart", "bank.sf2"}).exit_status, 0);
  EXPECT_EQ(read_file("bank/0001 Pad R.kvx"), read_file("right.kvx"));
  EXPECT_TRUE(exists("bank/0000 Pad L.kvx"));
}

// When another instrument plays the right half first in another way (from frame 10, not
// looped), the left takes the right as the pair plays it, and the other way stays a file.
TEST_F(KvxprepBank, PairsMixTheRightAsThePairPlaysIt) {
  write_pair({{"Other", {test::zone_of(1, {{0, 10}})}},
              {"Strings", {test::zone_of(0, {{54, 1}}), test::zone_of(1, {{54, 1}})}}});
  const test::program_result mixed = run({"-r", "11025", "--pairs", "mix", "bank.sf2"});
  ASSERT_EQ(mixed.exit_status, 0) << mixed.err;
  EXPECT_EQ(files(), (std::vector<std::string>{"bank.sf2", "bank/0000 Pad L.kvx",
                                               "bank/0001 Pad R.kvx", "pad.kvx", "pad.wav"}));
  EXPECT_EQ(read_file("bank/0000 Pad L.kvx"), read_file("pad.kvx"));
}

}  // namespace
}  // namespace rondo
