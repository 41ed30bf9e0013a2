// kvxprep choosing each input's rate from what it holds, on signals made here: --rate auto on
// band-limited noise, --fit-total over a tone and noise, the plan a dry run prints, the same
// plan at any -j, a set that does not fit and a budget below the headers.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <filesystem>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "kvx/header_layout.hpp"
#include "support/band_limited.hpp"
#include "support/case_table.hpp"
#include "support/kvxprep_runs.hpp"
#include "support/platform.hpp"
#include "support/signal_measure.hpp"
#include "support/sound_files.hpp"
#include "support/text_lines.hpp"

namespace rondo {
namespace {

constexpr int pcm16_wave = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

std::vector<double> noise_below(std::uint32_t rate, double hz, std::size_t frames,
                                std::uint32_t seed) {
  return test::low_pass(rate, hz)(test::white_noise(frames, 0.1, seed));
}

std::vector<double> tone_at(std::uint32_t rate, double hz, std::size_t frames) {
  return test::faded(test::make_tone(frames, hz / rate, 0.5), rate);
}

using test::lines_of;

class SetFit : public test::kvxprep_test {
 protected:
  void write_mono(const std::string& name, std::uint32_t rate, const std::vector<double>& x) {
    test::write_sound(path(name), {pcm16_wave, 1, static_cast<int>(rate)}, x);
  }

  // The rate of a written kvx file, from its header's rate code.
  std::optional<std::uint32_t> rate_of(const std::string& name) {
    const auto kvx = test::decode_kvx(read_file(name));
    if (!kvx) {
      return std::nullopt;
    }
    for (const rate_entry& entry : rate_code_table) {
      if (entry.rate_code == kvx->rate_code) {
        return entry.sample_rate;
      }
    }
    return std::nullopt;
  }

  std::uint64_t size_of(const std::string& name) const {
    return std::filesystem::file_size(path(name));
  }
};

// ---- --rate auto

struct auto_case {
  std::string name;
  std::uint32_t in_rate;
  std::optional<double> band_hz;  // none: white noise up to the input's Nyquist frequency
  std::string rate_option;
  std::uint32_t rate;  // the one chosen
};

using test::operator<<;

class AutoRun : public SetFit, public ::testing::WithParamInterface<auto_case> {};

TEST_P(AutoRun, TakesTheLowestRateThatKeepsTheBand) {
  const auto_case& row = GetParam();
  const std::size_t frames = row.in_rate / 2;
  write_mono("a.wav", row.in_rate,
             row.band_hz ? noise_below(row.in_rate, *row.band_hz, frames, 7)
                         : test::white_noise(frames, 0.1, 7));
  const test::program_result result = kvxprep({"-r", row.rate_option, "a.wav"});
  ASSERT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(rate_of("a.kvx"), row.rate);
}

INSTANTIATE_TEST_SUITE_P(
    Noise, AutoRun,
    ::testing::Values(
        // The band edges: 4135 Hz keeps 1964 Hz, 5512 Hz 2618, 8270 Hz 3929, 11025 Hz 5238,
        // 15630 Hz 7425, 16540 Hz 7857, 22050 Hz 10475, 23810 Hz 11311, 31250 Hz 14845; the
        // noise's own band reaches 520 Hz above the frequency it is cut at.
        auto_case{"Below3kHz", 44100, 3000.0, "auto", 8270},
        auto_case{"Below6kHz", 44100, 6000.0, "auto", 15630},
        auto_case{"Below9kHzAt48kHz", 48000, 9000.0, "auto", 22050},
        auto_case{"Below12kHzAt32kHz", 32000, 12000.0, "auto=-60", 31250},
        // Noise to the top of its band loses more than -60 dB at every rate below its own: the
        // highest rate not above its own.
        auto_case{"FullBandAt32kHz", 32000, std::nullopt, "auto", 31250},
        // A looser bound: 31250 Hz loses about -4.9 dB of it, 23810 Hz -3.1 dB.
        auto_case{"FullBandWithin4dB", 44100, std::nullopt, "auto=-4", 31250}),
    test::case_name{});

// ---- --fit-total

// A tone limited to 3 kHz and noise limited to 15 kHz, at 44100 Hz, in half of what they take
// at their own rate: the tone loses nothing down to 8270 Hz, the noise some at every step, so
// the tone goes down and the noise keeps the higher rate, though it comes first and saves more.
TEST_F(SetFit, ALowerRateForTheToneThanForTheNoise) {
  constexpr std::size_t frames = 44100;
  write_mono("noise.wav", 44100, noise_below(44100, 15000.0, frames, 3));
  write_mono("tone.wav", 44100, tone_at(44100, 3000.0, frames));
  // The low-pass adds 1020 frames to the noise.
  const std::uint64_t budget = (2 * kvx_header_size + 2 * (frames + 1020) + 2 * frames) / 2;
  const test::program_result result =
      kvxprep({"--fit-total", std::to_string(budget), "noise.wav", "tone.wav"});
  ASSERT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(rate_of("tone.kvx"), std::optional<std::uint32_t>(8270));
  EXPECT_GT(rate_of("noise.kvx").value_or(0), 8270U);
  EXPECT_LE(size_of("noise.kvx") + size_of("tone.kvx"), budget);
  RecordProperty("noise_rate", std::to_string(rate_of("noise.kvx").value_or(0)));
}

// The dry run's table: a line per input with its rate, bytes and loss, and the total against the
// budget; with --loss-table every rate's bytes and loss under each line. Noise at 22050 Hz
// loses nothing at its own rate or above.
TEST_F(SetFit, TheDryRunPrintsThePlanAndItsTotal) {
  write_mono("a.wav", 22050, test::white_noise(1000, 0.1, 1));
  write_mono("b.wav", 22050, test::white_noise(500, 0.1, 2));
  const std::uint64_t total = 2 * kvx_header_size + 2 * 1500;
  const test::program_result result =
      kvxprep({"-n", "-r", "auto", "--fit-total", std::to_string(total + 5), "a.wav", "b.wav"});
  ASSERT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out,
            test::utf8(u8"a.wav -> a.kvx: 22050Hz、2256バイト、失うものなし\n"
                       u8"b.wav -> b.kvx: 22050Hz、1256バイト、失うものなし\n"
                       u8"出力は全部で3512バイトです (予算3517バイト、残り5バイト)。\n"));
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(files(), (std::vector<std::string>{"a.wav", "b.wav"}));

  const test::program_result table = kvxprep({"-n", "--loss-table", "-r", "auto", "b.wav"});
  ASSERT_EQ(table.exit_status, 0) << table.err;
  const std::vector<std::string> lines = lines_of(table.out);
  // The line, eleven rates, the total.
  ASSERT_EQ(lines.size(), 13U) << table.out;
  EXPECT_EQ(lines[1], test::utf8(u8"  44100Hz: 2256バイト、失うものなし"));
  EXPECT_EQ(lines[4], test::utf8(u8"  23810Hz: 1336バイト、失うものなし"));
  EXPECT_EQ(lines[5], test::utf8(u8"  22050Hz: 1256バイト、失うものなし"));
  EXPECT_TRUE(lines[6].starts_with(test::utf8(u8"  16540Hz: 1006バイト、失うエネルギー -")))
      << lines[6];
  EXPECT_EQ(lines[12], test::utf8(u8"出力は全部で1256バイトです。"));
}

// The same plan, byte for byte, whichever job ends first: inputs of many lengths and spectra,
// two of them alike, measured on one thread and on eight.
TEST_F(SetFit, ThePlanIsTheSameAtAnyJobs) {
  // At this budget the greedy choice stops between the steps of one pair of twins.
  std::vector<std::string> args = {"-n", "--fit-total", "144K"};
  for (std::uint32_t i = 0; i < 10; ++i) {
    const std::string name = "in" + std::to_string(i) + ".wav";
    // The last four are two pairs of twins.
    const std::uint32_t kind = i < 6 ? i : 6 + (i - 6) / 2;
    const std::size_t frames = 4000 + 3000 * (kind % 5);
    write_mono(name, 44100,
               kind % 2 == 0 ? noise_below(44100, 2000.0 + 2500.0 * (kind % 3), frames, kind)
                             : tone_at(44100, 500.0 * (kind + 1), frames));
    args.push_back(name);
  }
  args.emplace_back("-j");
  args.emplace_back("1");
  const test::program_result one = kvxprep(args);
  args.back() = "8";
  const test::program_result eight = kvxprep(args);
  ASSERT_EQ(one.exit_status, 0) << one.err;
  EXPECT_EQ(eight.exit_status, 0) << eight.err;
  EXPECT_EQ(eight.out, one.out);
  EXPECT_NE(one.out.find(test::utf8(u8"予算147456バイト")), std::string::npos) << one.out;
}

// A folder's whole tree under one budget, the tree kept in the output folder: the notes of a
// keymap limited to 3 kHz, at 44100 Hz, in a third of what they take there.
TEST_F(SetFit, ATreeUnderOneBudget) {
  std::filesystem::create_directories(path("keymap/low"));
  std::filesystem::create_directories(path("out"));
  const std::vector<std::string> notes = {"keymap/a.wav", "keymap/low/b.wav", "keymap/low/c.wav"};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    write_mono(notes[i], 44100, tone_at(44100, 1000.0 + 500.0 * static_cast<double>(i), 22050));
  }
  const std::uint64_t whole = 3 * (kvx_header_size + 2 * 22050);
  const std::uint64_t budget = whole / 3;
  const test::program_result result =
      kvxprep({"-R", "-d", "out", "--fit-total", std::to_string(budget), "keymap"});
  ASSERT_EQ(result.exit_status, 0) << result.err;
  std::uint64_t total = 0;
  for (const std::string name : {"out/a.kvx", "out/low/b.kvx", "out/low/c.kvx"}) {
    ASSERT_TRUE(std::filesystem::exists(path(name))) << name;
    total += size_of(name);
  }
  EXPECT_LE(total, budget);
}

// Where even the lowest rates do not fit, nothing is written, and the smallest total is said.
TEST_F(SetFit, NothingIsWrittenWhereTheSetDoesNotFit) {
  write_mono("a.wav", 44100, tone_at(44100, 1000.0, 44100));
  write_mono("b.wav", 44100, tone_at(44100, 500.0, 22050));
  // At 4135 Hz: 4135 and 2068 frames, with their headers.
  const test::program_result result = kvxprep({"--fit-total", "10000", "a.wav", "b.wav"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err, test::utf8(u8"出力は全部をあわせると10000バイトに収まりません。いちばん小さ"
                                   u8"くて12918バイトです。\n"));
  EXPECT_EQ(files(), (std::vector<std::string>{"a.wav", "b.wav"}));
}

// A budget that not even the headers of the outputs fit in is a usage error, said before any
// input is read, in a folder's files as well.
TEST_F(SetFit, ABudgetBelowTheHeadersIsAUsageError) {
  std::filesystem::create_directory(path("kit"));
  write_mono("kit/a.wav", 44100, tone_at(44100, 1000.0, 441));
  write_mono("kit/b.wav", 44100, tone_at(44100, 1000.0, 441));
  write_mono("c.wav", 44100, tone_at(44100, 1000.0, 441));
  const test::program_result result = kvxprep({"--fit-total", "767", "kit", "c.wav"});
  EXPECT_EQ(result.exit_status, 3);
  EXPECT_EQ(
      result.err,
      test::utf8(
          u8"オプション[--fit-total]の値[767]は、出力のヘッダーだけの768バイトより小さくなって"
          u8"います。使い方は「kvxprep --help」で表示します。\n"));
  EXPECT_EQ(files(), (std::vector<std::string>{"c.wav", "kit/a.wav", "kit/b.wav"}));
  EXPECT_EQ(kvxprep({"-n", "--fit-total", "768", "kit", "c.wav"}).exit_status, 1);
}

}  // namespace
}  // namespace rondo
