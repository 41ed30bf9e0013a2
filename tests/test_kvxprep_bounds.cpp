// kvxprep's memory and time follow what a file holds, never what it declares: absurd rates are
// refused, a declared frame count is not trusted, and long loops convert in bounded memory.

#include <gtest/gtest.h>
#include <sndfile.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/case_table.hpp"
#include "support/kvxprep_runs.hpp"
#include "support/sound_files.hpp"
#include "support/wave_builder.hpp"

namespace rondo {
namespace {

namespace fs = std::filesystem;
using test::bytes;
using test::utf8;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

// The bound that kvxprep's manual page states for one job.
constexpr long job_memory_bound_kib = 64 * 1024;

// The largest peak resident memory of the children this test has run and waited for. Each
// test runs in a process of its own, so only its own runs count. None where the system does
// not keep it.
std::optional<long> children_peak_kib() {
#ifdef _WIN32
  return std::nullopt;
#else
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss;
#endif
}

// A 16-bit PCM WAVE header declaring `rate`, with an optional smpl loop, ahead of `data_size`
// bytes of sound data; the data itself is left to the caller.
bytes wave_header(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                  std::uint64_t data_size,
                  std::optional<std::pair<std::uint32_t, std::uint32_t>> loop) {
  bytes chunks;
  const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
  chunks.insert(chunks.end(), {'f', 'm', 't', ' '});
  test::append_u32(chunks, 16);
  test::append_u16(chunks, 1);
  test::append_u16(chunks, channels);
  test::append_u32(chunks, rate);
  test::append_u32(chunks, rate * align);
  test::append_u16(chunks, align);
  test::append_u16(chunks, bits);
  if (loop) {
    chunks.insert(chunks.end(), {'s', 'm', 'p', 'l'});
    test::append_u32(chunks, 60);
    for (const std::uint32_t field : {0U, 0U, 1'000'000'000U / rate, 60U, 0U, 0U, 0U, 1U, 0U, 0U,
                                      0U, loop->first, loop->second, 0U, 0U}) {
      test::append_u32(chunks, field);
    }
  }
  chunks.insert(chunks.end(), {'d', 'a', 't', 'a'});
  test::append_u32(chunks, static_cast<std::uint32_t>(data_size));
  bytes file{'R', 'I', 'F', 'F'};
  test::append_u32(file, static_cast<std::uint32_t>(4 + chunks.size() + data_size));
  file.insert(file.end(), {'W', 'A', 'V', 'E'});
  file.insert(file.end(), chunks.begin(), chunks.end());
  return file;
}

class KvxprepBounds : public test::kvxprep_test {};

// ---- Rates no recording is made at

struct rate_case : test::named_case {
  std::uint32_t rate;
  std::vector<std::string> options;
  int status;
  std::string err;
};

class DeclaredRate : public test::kvxprep_test, public ::testing::WithParamInterface<rate_case> {};

// 40 KB of 16-bit mono: 20,000 frames, however many seconds the declared rate makes of them.
TEST_P(DeclaredRate, OutsideTheRecordedRangeIsRefusedAtOnce) {
  const rate_case& c = GetParam();
  bytes file = wave_header(1, c.rate, 16, 40000, std::nullopt);
  for (int n = 0; n < 20000; ++n) {
    test::append_u16(file, static_cast<std::uint16_t>(
                               std::lround(8000.0 * std::sin(2 * std::numbers::pi * 0.01 * n))));
  }
  write_file("in.wav", file);
  std::vector<std::string> args = c.options;
  args.push_back("in.wav");
  const auto result = kvxprep(args);
  EXPECT_EQ(result.exit_status, c.status);
  EXPECT_EQ(result.err, c.err);
  EXPECT_EQ(exists("in.kvx"), c.status == 0);
}

std::string refused_rate(std::uint32_t rate, const std::string& name = "in.wav") {
  return utf8(u8"ファイル[") + name + utf8(u8"]の周波数") + std::to_string(rate) +
         utf8(u8"Hzは変換できません (1000Hzから768000Hzまで)。\n");
}

INSTANTIATE_TEST_SUITE_P(
    Rates, DeclaredRate,
    ::testing::Values(
        rate_case{{"one_hertz"}, 1, {}, 1, refused_rate(1)},
        rate_case{{"one_hertz_to_44100"}, 1, {"-r", "44100"}, 1, refused_rate(1)},
        rate_case{{"just_below"}, 999, {}, 1, refused_rate(999)},
        rate_case{{"lowest"}, 1000, {"-q"}, 0, ""}, rate_case{{"highest"}, 768000, {"-q"}, 0, ""},
        rate_case{{"just_above"}, 768001, {}, 1, refused_rate(768001)},
        rate_case{
            {"largest_with_a_loop"}, 2147483647U, {"-l", "100"}, 1, refused_rate(2147483647U)}),
    test::case_name{});

// ---- A declared frame count is not trusted

// A FLAC file of 12,000 frames whose STREAMINFO declares 2·10^10: its 36-bit total lies in the
// 8 bytes that begin with the 20-bit rate, then the channel and width fields, 18 bytes into the
// file. The rate is rewritten too where one is given.
void write_flac_declaring(const fs::path& path, std::uint64_t declared,
                          std::optional<std::uint32_t> rate = std::nullopt) {
  std::vector<double> samples(12000);
  for (std::size_t n = 0; n < samples.size(); ++n) {
    samples[n] = 0.5 * std::sin(2 * std::numbers::pi * 0.01 * static_cast<double>(n));
  }
  test::write_sound(
      path, {.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16, .channels = 1, .rate = 44100}, samples);
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  std::uint8_t field[8];
  file.seekg(18);
  file.read(reinterpret_cast<char*>(field), sizeof field);
  std::uint64_t bits = 0;
  for (const std::uint8_t byte : field) {
    bits = (bits << 8U) | byte;
  }
  bits = (bits & ~((std::uint64_t{1} << 36U) - 1)) | declared;
  if (rate) {
    bits = (bits & ((std::uint64_t{1} << 44U) - 1)) | (std::uint64_t{*rate} << 44U);
  }
  for (int i = 7; i >= 0; --i, bits >>= 8U) {
    field[i] = static_cast<std::uint8_t>(bits & 0xFFU);
  }
  file.seekp(18);
  file.write(reinterpret_cast<const char*>(field), sizeof field);
  ASSERT_TRUE(file.good());
}

struct declared_case : test::named_case {
  std::vector<std::string> options;
  std::uint64_t frames;           // in the output
  std::u8string warnings = u8"";  // said before the one about the file's end
};

class DeclaredFrames : public test::kvxprep_test,
                       public ::testing::WithParamInterface<declared_case> {};

TEST_P(DeclaredFrames, AreNotTrustedOverWhatTheFileHolds) {
  write_flac_declaring(path("in.flac"), 20'000'000'000ULL);
  std::vector<std::string> args = GetParam().options;
  args.push_back("in.flac");
  const auto result = kvxprep(args);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err,
            utf8(GetParam().warnings +
                 u8"ファイル[in.flac]は途中で切れています。12000フレームまで変換しました。\n"));
  EXPECT_EQ(fs::file_size(path("in.kvx")), 256 + 2 * GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(
    Options, DeclaredFrames,
    ::testing::Values(declared_case{{"default_rate"}, {}, 12000},
                      declared_case{{"fit"}, {"--fit", "1M"}, 12000},
                      // Measured before it is converted, and counted in both passes.
                      declared_case{{"fit_total"}, {"--fit-total", "1M", "-r", "44100"}, 12000},
                      // 3 input frames before the loop, 11,997 in it, at 22050 Hz: a loop of
                      // 119.97 periods, whose wrap is no clean join.
                      declared_case{
                          {"loop_from_frame_3"},
                          {"-l", "3", "-r", "22050"},
                          2 + 5999,
                          u8"ファイル[in.flac]のループの段差は17.1 dBで、"
                          u8"つなぎ目がクリックします。--crossfadeでなめらかにできます。\n"}),
    test::case_name{});

// A rate the plan refuses is refused before any count is taken, so that the loop search never
// meets a count the file only declares.
TEST_F(KvxprepBounds, ARefusedRateIsNotSearchedOverTheFramesItDeclares) {
  write_flac_declaring(path("in.flac"), 20'000'000'000ULL, 802980);
  const auto result = kvxprep({"--find-loop", "--crossfade", "2", "-r", "22050", "in.flac"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err, refused_rate(802980, "in.flac"));
  EXPECT_FALSE(exists("in.kvx"));
}

// ---- A file that holds its last frame but ends early when read in order

struct early_end_case : test::named_case {
  std::vector<std::string> options;
  // Where the damage lies: a third of the way in, or this many bytes in.
  std::optional<std::size_t> damaged_byte = std::nullopt;
};

class EarlyEnd : public test::kvxprep_test, public ::testing::WithParamInterface<early_end_case> {
 protected:
  // A second of 16-bit FLAC with 16 bytes overwritten a third of the way in (or where the row
  // says): the decoder loses sync there, so a read from the start ends at the frame before,
  // while a seek to the last frame still finds it. Returns the samples that are read in order.
  // Damage in its first frames also fails a seek to the first frame.
  std::vector<double> write_flac_broken_inside(const std::string& name) const {
    std::vector<double> samples(44100);
    for (std::size_t n = 0; n < samples.size(); ++n) {
      const auto t = static_cast<double>(n);
      samples[n] = 0.5 * std::sin(0.05 * t) + 0.1 * std::sin(0.731 * t);
    }
    test::write_sound(path(name), {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 44100}, samples);
    bytes file = read_file(name);
    std::fill_n(file.begin() +
                    static_cast<std::ptrdiff_t>(GetParam().damaged_byte.value_or(file.size() / 3)),
                16, 0xAA);
    write_file(name, file);
    SF_INFO info{};
    SNDFILE* sound = test::open_sound(path(name), SFM_READ, info);
    EXPECT_NE(sound, nullptr);
    double last = 0;
    const bool holds_last = sf_seek(sound, info.frames - 1, SEEK_SET) == info.frames - 1 &&
                            sf_readf_double(sound, &last, 1) == 1;
    // Read in order as a file opened afresh reads.
    sf_close(sound);
    sound = test::open_sound(path(name), SFM_READ, info);
    EXPECT_NE(sound, nullptr);
    std::vector<double> held(samples.size());
    std::size_t got = 0;
    for (sf_count_t n = 0; got < held.size() &&
                           (n = sf_readf_double(sound, held.data() + got,
                                                static_cast<sf_count_t>(held.size() - got))) > 0;) {
      got += static_cast<std::size_t>(n);
    }
    sf_close(sound);
    // The fixture is only one if both hold.
    EXPECT_EQ(info.frames, 44100);
    EXPECT_TRUE(holds_last);
    EXPECT_LT(got, samples.size());
    EXPECT_GT(got, 0U);
    held.resize(got);
    return held;
  }

  test::program_result convert(const std::string& name) const {
    std::vector<std::string> args = GetParam().options;
    args.push_back(name);
    return kvxprep(args);
  }
};

// The conversion starts again with the frames the file has: the output is that of a file that
// holds just them, and the frame where the damage begins is told, with the status of a file
// converted with a warning.
TEST_P(EarlyEnd, StartsAgainWithWhatTheFileHolds) {
  const std::vector<double> held = write_flac_broken_inside("cut.flac");
  test::write_sound(path("whole.flac"), {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 44100}, held);
  const auto whole = convert("whole.flac");
  ASSERT_EQ(whole.exit_status, 0) << whole.err;
  const auto cut = convert("cut.flac");
  EXPECT_EQ(cut.exit_status, 0);
  // The same warnings, of the other file.
  std::string warnings = whole.err;
  for (std::size_t at = 0; (at = warnings.find("whole.flac", at)) != std::string::npos;) {
    warnings.replace(at, 10, "cut.flac");
  }
  EXPECT_EQ(cut.err, warnings + utf8(u8"ファイル[cut.flac]はフレーム") +
                         std::to_string(held.size()) +
                         utf8(u8"で途中で終わりました (データが正しくありません)。"
                              u8"そこまでを変換しました。\n"));
  EXPECT_EQ(read_file("cut.kvx"), read_file("whole.kvx"));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, EarlyEnd,
    ::testing::Values(early_end_case{{"resampled"}, {}},
                      early_end_case{{"measured_first"}, {"--fit-total", "1M"}},
                      early_end_case{{"at_the_start_measured_first"}, {"-r", "auto"}, 100},
                      early_end_case{{"copied_exactly"}, {"-r", "44100"}},
                      early_end_case{{"looped"}, {"-l", "1000", "-r", "22050"}},
                      early_end_case{{"crossfaded_loop"},
                                     {"-l", "1000", "-r", "22050", "--crossfade", "5"}},
                      // Behind the metadata, in the first frame.
                      early_end_case{{"at_the_start_resampled"}, {}, 100},
                      early_end_case{{"at_the_start_copied_exactly"}, {"-r", "44100"}, 100},
                      early_end_case{{"at_the_start_looped"}, {"-l", "1000", "-r", "22050"}, 100},
                      early_end_case{{"at_the_start_normalized"}, {"--normalize"}, 100},
                      early_end_case{{"at_the_start_found_loop"}, {"--find-loop"}, 100}),
    test::case_name{});

// ---- A file in which nothing decodes

class NothingDecodes : public test::kvxprep_test,
                       public ::testing::WithParamInterface<std::size_t> {};

// A FLAC file cut behind its metadata, inside its first frame: the reason is the decoder's, in
// kvxprep's words, never the text of a file the system cannot read.
TEST_P(NothingDecodes, NamesTheDamage) {
  std::vector<double> samples(44100);
  for (std::size_t n = 0; n < samples.size(); ++n) {
    samples[n] = 0.5 * std::sin(0.05 * static_cast<double>(n));
  }
  test::write_sound(path("cut.flac"), {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 44100}, samples);
  bytes file = read_file("cut.flac");
  file.resize(GetParam());
  write_file("cut.flac", file);
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, {"-n"}, {"-l", "10", "-r", "22050"}, {"--find-loop"}}) {
    std::vector<std::string> args = options;
    args.push_back("cut.flac");
    const auto result = kvxprep(args);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(
        result.err,
        utf8(u8"ファイル[cut.flac]は音声ファイルとして読めません (データが正しくありません)。\n"));
    EXPECT_FALSE(exists("cut.kvx"));
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, NothingDecodes, ::testing::Values(100, 200, 1000));

// ---- Long loops in bounded memory

struct long_loop_case : test::named_case {
  std::uint64_t loop_start;  // in frames of a 10-minute file at 48 kHz
  std::vector<std::string> options = {};
};

class LongLoop : public test::kvxprep_test, public ::testing::WithParamInterface<long_loop_case> {};

// Ten minutes of 48 kHz stereo 24-bit, 173 MB of sound data: a second of tone, then silence that
// the file system holds as a hole, but that libsndfile decodes and kvxprep converts like any
// other audio.
TEST_P(LongLoop, ConvertsInBoundedMemory) {
  if (sanitized || !children_peak_kib()) {
    GTEST_SKIP() << "the sanitizer's own memory hides the program's, or no peak is kept";
  }
  constexpr std::uint64_t frames = 10 * 60 * 48000;
  constexpr std::uint64_t data_size = frames * 6;
  const std::uint64_t start = GetParam().loop_start;
  bytes file = wave_header(
      2, 48000, 24, data_size,
      std::pair{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(frames - 1)});
  for (int n = 0; n < 48000; ++n) {
    const auto level = static_cast<std::int32_t>(
        std::lround(4'000'000.0 * std::sin(2 * std::numbers::pi * 0.01 * n)));
    for (int channel = 0; channel < 2; ++channel) {
      for (int byte = 0; byte < 3; ++byte) {
        file.push_back(
            static_cast<std::uint8_t>((static_cast<std::uint32_t>(level) >> (8 * byte)) & 0xFFU));
      }
    }
  }
  write_file("long.wav", file);
  fs::resize_file(path("long.wav"), file.size() - 48000 * 6 + data_size);

  std::vector<std::string> args = {"-q", "-r", "44100", "long.wav"};
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  const auto result = kvxprep(args);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, "");
  const std::uint64_t out_frames =
      (start * 44100 + 24000) / 48000 + ((frames - start) * 44100 + 24000) / 48000;
  EXPECT_EQ(fs::file_size(path("long.kvx")), 256 + 2 * out_frames);
  RecordProperty("peak_rss_kib", std::to_string(*children_peak_kib()));
  EXPECT_LE(*children_peak_kib(), job_memory_bound_kib);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, LongLoop,
    ::testing::Values(long_loop_case{{"in_the_last_tenth"}, 25'920'000},
                      long_loop_case{{"from_a_quarter"}, 7'200'000},
                      // Its loss measured first, in the meter's memory.
                      long_loop_case{{"measured_first"}, 7'200'000, {"--fit-total", "4000M"}}),
    test::case_name{});

// ---- A mix that cannot be read again exactly

// An Ogg Vorbis input with a loop is decoded once and its mono mix kept aside; its output is
// the one that the same decoded samples give from a file that can seek.
TEST_F(KvxprepBounds, ALossyInputLoopsAsTheSamplesItDecodesTo) {
  std::vector<double> stereo;
  for (int n = 0; n < 30000; ++n) {
    stereo.push_back(0.4 * std::sin(2 * std::numbers::pi * 0.01 * n));
    stereo.push_back(0.3 * std::sin(2 * std::numbers::pi * 0.023 * n));
  }
  test::write_sound(path("in.ogg"),
                    {.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS, .channels = 2, .rate = 48000},
                    stereo);
  // The samples as libsndfile decodes them, into a file of doubles, which reads back exactly.
  SF_INFO info{};
  SNDFILE* ogg = test::open_sound(path("in.ogg"), SFM_READ, info);
  ASSERT_NE(ogg, nullptr);
  std::vector<double> decoded(static_cast<std::size_t>(info.frames) * 2);
  ASSERT_EQ(sf_readf_double(ogg, decoded.data(), info.frames), info.frames);
  sf_close(ogg);
  test::write_sound(path("decoded.wav"),
                    {.format = SF_FORMAT_WAV | SF_FORMAT_DOUBLE, .channels = 2, .rate = 48000},
                    decoded);

  for (const auto& options : std::vector<std::vector<std::string>>{
           {"-l", "5000", "-r", "22050"}, {"-l", "20000", "-r", "16540", "--normalize"}}) {
    std::vector<std::string> args = options;
    args.insert(args.end(), {"-q", "in.ogg", "decoded.wav"});
    const auto result = kvxprep(args);
    ASSERT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(read_file("in.kvx"), read_file("decoded.kvx")) << options[1];
  }
}

}  // namespace
}  // namespace rondo
