/*
 * Checks the way from kvx back to WAVE at three levels: the header bytes built from a layout, the
 * parsing of the arguments, and whole runs in-process on files in a temporary folder. The whole
 * runs share a fixture that drives both converters and captures what they print. Generated cases
 * go from WAVE to kvx, back to WAVE and to kvx again, and compare both the kvx files and the
 * samples. The other runs look at what is left on disk when the output exists already, is the
 * input itself, or cannot be written, and when the input is refused.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "kvx/header.hpp"
#include "kvx2wav/kvx2wav_command.hpp"
#include "kvx2wav/kvx_to_wave.hpp"
#include "rondo/command_line.hpp"
#include "rondo/conversion_run.hpp"
#include "rondo/format_acceptance.hpp"
#include "support/case_table.hpp"
#include "support/error_of.hpp"
#include "support/kvx_bytes.hpp"
#include "support/memory_console.hpp"
#include "support/platform.hpp"
#include "support/sjis_oracle.hpp"
#include "support/temp_dir.hpp"
#include "support/wave_builder.hpp"
#include "wave/wave_header.hpp"

namespace rondo {
namespace {

using test::append;
using test::append_u16;
using test::append_u32;
using test::bytes;

TEST(WaveHeader, HoldsFormatSamplerAndDataChunkHeaders) {
  wave_layout layout{16, 22050, 1001, 500, 0x100};
  bytes expected;
  append(expected, "RIFF");
  // The RIFF size counts "WAVE" (4), the format chunk (8 + 16), the sampler chunk (8 + 60), the
  // data chunk's header (8) and the body with its pad byte: 1001 becomes 1002. The data chunk's
  // own size below stays 1001.
  append_u32(expected, 4 + 24 + 68 + 8 + 1002);
  append(expected, "WAVEfmt ");
  append_u32(expected, 16);
  append_u16(expected, 1);  // linear PCM
  append_u16(expected, 1);  // mono
  append_u32(expected, 22050);
  append_u32(expected, 44100);
  append_u16(expected, 2);
  append_u16(expected, 16);
  append(expected, "smpl");
  // The chunk size of 60 is followed by fifteen fields of 4 bytes. 45351 is the sample period in
  // nanoseconds, 1000000000 / 22050 rounded down. The loop end is inclusive, so 500 sample frames
  // give 499.
  for (const std::uint32_t field :
       {60u, 0u, 0u, 45351u, 60u, 0u, 0u, 0u, 1u, 0u, 0u, 0u, 0x100u, 499u, 0u, 0u}) {
    append_u32(expected, field);
  }
  append(expected, "data");
  append_u32(expected, 1001);
  EXPECT_EQ(make_wave_header(layout), expected);
  EXPECT_EQ(riff_size_of(layout), 4 + 24 + 68 + 8 + 1002u);
}

TEST(WaveHeader, WithoutALoopHasNoSamplerChunk) {
  const bytes header = make_wave_header({8, 44100, 0, 0, std::nullopt});
  ASSERT_EQ(header.size(), 44u);
  // Bytes 32 to 35 hold the block size, 1 byte for 8-bit mono, and the bit width. The data chunk
  // follows at once, which makes 12 + 24 + 8 = 44 bytes.
  EXPECT_EQ(bytes(header.begin() + 32, header.begin() + 36), (bytes{1, 0, 8, 0}));
  EXPECT_EQ(bytes(header.begin() + 36, header.end()), (bytes{'d', 'a', 't', 'a', 0, 0, 0, 0}));
}

// The suffix is appended, not exchanged for the old extension. Whether the output was named is
// kept apart from the name, because a run replaces an existing file only if it was named.
TEST(Kvx2wavCommand, NamesTheOutputAfterTheWholeInputName) {
  const std::vector<std::string_view> one{"set.1/piano.kvx"};
  const auto command = parse_kvx2wav_command(one);
  ASSERT_TRUE(command);
  EXPECT_EQ(command->wave_file, "set.1/piano.kvx.wav");
  EXPECT_FALSE(command->wave_file_named);
  const std::vector<std::string_view> two{"a.kvx", "b.wav"};
  EXPECT_EQ(parse_kvx2wav_command(two)->wave_file, "b.wav");
  EXPECT_TRUE(parse_kvx2wav_command(two)->wave_file_named);
  EXPECT_FALSE(parse_kvx2wav_command({}));
  const std::vector<std::string_view> three{"a", "b", "c"};
  EXPECT_FALSE(parse_kvx2wav_command(three));
}

TEST(Kvx2wavCommand, TakesHelpAndVersionAnywhereAndNoOtherOption) {
  const std::vector<std::string_view> help{"a.kvx", "b.wav", "--help"};
  EXPECT_TRUE(parse_kvx2wav_command(help)->help);
  // Three names would be refused on their own, but the option is honoured before their number
  // matters.
  const std::vector<std::string_view> version{"--version", "a", "b", "c"};
  EXPECT_TRUE(parse_kvx2wav_command(version)->version);
  const std::vector<std::string_view> unknown{"a.kvx", "--force"};
  EXPECT_FALSE(parse_kvx2wav_command(unknown));
  // After "--" everything is a name, even what looks like an option.
  const std::vector<std::string_view> ended{"--", "-a.kvx", "--help"};
  const auto command = parse_kvx2wav_command(ended);
  ASSERT_TRUE(command);
  EXPECT_FALSE(command->help);
  EXPECT_EQ(command->kvx_file, "-a.kvx");
  EXPECT_EQ(command->wave_file, "--help");
}

struct run_output {
  int status;
  std::string text;
};

class Kvx2wav : public test::temp_dir_test {
 protected:
  // RONDO's own run, in-process, with an optional loop argument.
  void convert(const std::string& wave, std::optional<std::string> loop = std::nullopt) {
    // The arguments are only views, so the string they point into needs a name that lives until
    // the run is over.
    const std::string name = path(wave).string();
    std::vector<std::string_view> arguments{name};
    if (loop) {
      arguments.emplace_back(*loop);
    }
    test::memory_console console;
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_EQ(run_rondo(arguments, console.stream()), 0) << console.text();
  }

  run_output to_wave(const std::string& kvx, std::optional<std::string> wave = std::nullopt) {
    std::vector<std::string> names{path(kvx).string()};
    if (wave) {
      names.push_back(path(*wave).string());
    }
    const std::vector<std::string_view> arguments(names.begin(), names.end());
    test::memory_console console;
    const int status = run_kvx2wav(arguments, console.stream());
    return {status, console.text()};
  }

  // The message about a file of this folder.
  std::string file_message(const std::string& name, const std::u8string& suffix) const {
    // The expected text is put together in UTF-8 and converted as a whole, path included, since
    // the console receives Shift_JIS. The suffix starts with the closing bracket.
    return test::sjis(u8"ファイル[" + path(name).u8string() + suffix);
  }
};

struct round_trip_case : test::named_case {
  std::uint16_t bits;
  std::uint32_t rate;
  std::size_t length;
  std::optional<std::uint32_t> smpl_loop;
  std::optional<std::string> loop_argument;
};

// Every width, every rate of the table, odd and even lengths (empty, one byte, across the
// transfer's blocks), and loops from nowhere, from a sampler chunk or from the command line.
std::vector<round_trip_case> round_trip_cases() {
  const std::vector<std::size_t> lengths{0, 1, 2, 3, 255, 1000, 4097, 70001, 1048576 + 3};
  const std::vector<std::pair<std::optional<std::uint32_t>, std::optional<std::string>>> loops{
      {std::nullopt, std::nullopt}, {1234, std::nullopt}, {std::nullopt, "0"}, {77, "0xFFFFFFFF"}};
  std::vector<round_trip_case> cases;
  std::size_t n = 0;
  for (const std::uint16_t bits : {std::uint16_t{8}, std::uint16_t{16}}) {
    for (const rate_entry& rate : rate_code_table) {
      for (std::size_t pick = 0; pick < 2; ++pick, ++n) {
        // The counter runs on across rates and widths, so that lengths and loops mix without a
        // full product. For n = 1 and pick = 1 the loop is entry 1 (1234 from the sampler chunk)
        // and the length entry (5 + 1) % 9 = 6, which is 4097.
        const auto& [smpl_loop, argument] = loops[n % loops.size()];
        const std::size_t length = lengths[(n * 5 + pick) % lengths.size()];
        // Test names must be unique: the loop number tells apart the two cases that share a width
        // and a rate.
        cases.push_back({"Bits" + std::to_string(bits) + "Rate" + std::to_string(rate.sample_rate) +
                             "Length" + std::to_string(length) + "Loop" + std::to_string(n % 4),
                         bits, rate.sample_rate, length, smpl_loop, argument});
      }
    }
  }
  return cases;
}

class RoundTrip : public Kvx2wav, public ::testing::WithParamInterface<round_trip_case> {};

TEST_P(RoundTrip, RondoOnTheWaveFileGivesTheSameKvxFile) {
  const round_trip_case& c = GetParam();
  // The seed comes from the case alone, so a failing case fails with the same bytes on the next
  // run.
  std::mt19937 random(static_cast<std::mt19937::result_type>(c.length * 31 + c.rate + c.bits));
  bytes samples(c.length);
  for (auto& byte : samples) {
    byte = static_cast<std::uint8_t>(random());
  }
  write_file("first.wav", test::simple_wave({1, 1, c.rate, c.bits}, samples, c.smpl_loop));
  convert("first.wav", c.loop_argument);
  EXPECT_EQ(to_wave("first.kvx", "second.wav").status, 0);
  // No loop argument this time: a loop can reach the second kvx file only through the sampler
  // chunk of second.wav.
  convert("second.wav");
  EXPECT_EQ(read_file("second.kvx"), read_file("first.kvx"));
  // The samples themselves come back as they were in the first file.
  const bytes wave = read_file("second.wav");
  const bool looped = c.smpl_loop || c.loop_argument;
  // RIFF header, format chunk, sampler chunk if there is a loop, data chunk header: the samples
  // start at 44 or 112.
  const std::size_t body = 12 + 24 + (looped ? 68 : 0) + 8;
  // An odd body gets one pad byte: 3 bytes without a loop make 44 + 3 + 1 = 48.
  ASSERT_EQ(wave.size(), body + c.length + c.length % 2);
  EXPECT_TRUE(
      std::equal(samples.begin(), samples.end(), wave.begin() + static_cast<std::ptrdiff_t>(body)));
}

INSTANTIATE_TEST_SUITE_P(Generated, RoundTrip, ::testing::ValuesIn(round_trip_cases()),
                         test::case_name());

// Four bytes of body and no loop, so its WAVE file is 44 + 4 = 48 bytes long.
const bytes valid_kvx = test::kvx_file(test::header_fields(1, 4, 2, 0, loop_off), {1, 2, 3, 4});

TEST_F(Kvx2wav, NeverReplacesAFileUnderTheDefaultName) {
  write_file("a.kvx", valid_kvx);
  write_file("a.kvx.wav", bytes{9, 9});
  const run_output run = to_wave("a.kvx");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.text, file_message("a.kvx.wav", u8"]はすでにあります。\n"));
  EXPECT_EQ(read_file("a.kvx.wav"), (bytes{9, 9}));
}

TEST_F(Kvx2wav, ReplacesAFileThatWasNamed) {
  write_file("a.kvx", valid_kvx);
  // Longer than the new output, so that a remainder of the old file would show in the size.
  write_file("b.wav", bytes(5000, 9));
  EXPECT_EQ(to_wave("a.kvx", "b.wav").text, "Complete.\n");
  const bytes wave = read_file("b.wav");
  ASSERT_EQ(wave.size(), 48u);
  EXPECT_EQ(bytes(wave.begin() + 44, wave.end()), (bytes{1, 2, 3, 4}));
}

TEST_F(Kvx2wav, NeverWritesOverItsInput) {
  write_file("a.kvx", valid_kvx);
  std::vector<std::string> names{"a.kvx"};
  // Through the link the output has another name but is the same file, so comparing names would
  // not be enough.
  if (test::missing::symlinks.empty()) {
    test::make_symlink("a.kvx", path("link.wav"));
    names.emplace_back("link.wav");
  }
  for (const std::string& name : names) {
    const run_output run = to_wave("a.kvx", name);
    EXPECT_EQ(run.status, 1) << name;
    EXPECT_EQ(run.text, file_message(name, u8"]が開けません。\n"));
    EXPECT_EQ(read_file("a.kvx"), valid_kvx);
  }
  // The skip comes last, so that the input's own name is still tested where links cannot be made.
  RONDO_SKIP_WHERE_MISSING(test::missing::symlinks);
}

TEST_F(Kvx2wav, RefusesAnInvalidFileBeforeWritingAnything) {
  bytes broken = valid_kvx;
  // Offset 11 holds the rate code; 42 is the 2AH that the message reports.
  broken[11] = 42;
  write_file("a.kvx", broken);
  const run_output run = to_wave("a.kvx");
  EXPECT_EQ(run.status, kvx2wav_refused);
  EXPECT_EQ(
      run.text,
      file_message("a.kvx", u8"]はkvxファイルとして正しくありません。\n") +
          test::sjis(u8"  エラー: オフセット11(0BH): 周波数コードは00Hから0AHのはずが2AHです。\n"));
  EXPECT_FALSE(exists("a.kvx.wav"));
}

// A sparse file: the body is almost 4 GiB, so that its data chunk fits but the whole file would
// not. Nothing is read or written before the refusal.
TEST_F(Kvx2wav, RefusesABodyTooLongForAWaveFile) {
  // The RIFF size would be 4 + 24 + 8 + 4294967280 = 4294967316, beyond the 32-bit limit of
  // 4294967295.
  constexpr std::uint32_t body = 0xFFFFFFF0;
  const kvx_header header = make_header(test::header_fields(0, body, 2, 0, loop_off));
  write_file("huge.kvx", bytes(header.begin(), header.end()));
  // Extends the file to the length its header claims without writing the body. The sum is taken in
  // 64 bits so that it cannot wrap.
  std::filesystem::resize_file(path("huge.kvx"), kvx_header_size + std::uint64_t{body});
  const run_output run = to_wave("huge.kvx");
  EXPECT_EQ(run.status, kvx2wav_refused);
  EXPECT_EQ(run.text, file_message("huge.kvx", u8"]のデータはWAVEファイルに入りきりません。\n"));
  EXPECT_FALSE(exists("huge.kvx.wav"));
}

TEST_F(Kvx2wav, AFailedWriteLeavesNoOutput) {
  RONDO_SKIP_WHERE_MISSING(test::missing::devices);
  write_file("a.kvx", valid_kvx);
  // /dev/full can be opened, but writing to it fails for lack of space. The link has to survive
  // the failed run.
  std::filesystem::create_symlink("/dev/full", path("full.wav"));
  EXPECT_EQ(to_wave("a.kvx", "full.wav").status, 1);
  EXPECT_TRUE(std::filesystem::is_symlink(path("full.wav")));
}

}  // namespace
}  // namespace rondo
