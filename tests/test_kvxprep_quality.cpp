// How the built kvxprep sounds: files in, .kvx files out, measured on the signals the tests
// make. The sound core's own tests hold the conversion to these figures in process; these show
// that the program reads, plans, converts and writes them without losing any of it.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kvx/header_layout.hpp"
#include "support/case_table.hpp"
#include "support/kvxprep_runs.hpp"
#include "support/signal_measure.hpp"
#include "support/sound_files.hpp"

namespace rondo {
namespace {

using test::db;
using test::fit_tone;
using test::make_tone;

constexpr std::array<std::uint32_t, 11> kvx_rates{4135,  5512,  8270,  11025, 15630, 16540,
                                                  22050, 23810, 31250, 33075, 44100};

class Quality : public test::kvxprep_test {
 protected:
  // Converts the file with the options and reads the .kvx back.
  test::kvx_contents converted(const std::string& input, std::vector<std::string> options) {
    options.push_back(input);
    const test::program_result result = kvxprep(options);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    const auto kvx = test::decode_kvx(read_file(input.substr(0, input.rfind('.')) + ".kvx"));
    EXPECT_TRUE(kvx.has_value());
    return kvx.value_or(test::kvx_contents{});
  }
};

// ---- The loop at every other rate

struct loop_case : test::named_case {
  std::uint32_t rate;
};

class LoopThroughTheProgram : public Quality, public ::testing::WithParamInterface<loop_case> {};

// A seamless loop of 50 cycles of 441 Hz in 5000 frames, after 6000 frames of the same tone;
// behind the loop's end lies a different sound, which must be cut.
TEST_P(LoopThroughTheProgram, PlaysCleanForeverAtItsPlace) {
  constexpr std::uint32_t before = 6000;
  constexpr std::uint32_t loop_frames = 5000;
  constexpr double cycles = 50;
  auto source = make_tone(before + loop_frames, cycles / loop_frames, std::pow(10.0, -1.0 / 20));
  const auto tail = make_tone(2000, 0.07, 0.5);
  source.insert(source.end(), tail.begin(), tail.end());
  test::write_sound(path("loop.wav"), {SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 44100}, source,
                    {{SF_LOOP_FORWARD, before, before + loop_frames}});

  const std::uint32_t rate = GetParam().rate;
  const test::kvx_contents kvx = converted("loop.wav", {"-r", std::to_string(rate)});
  ASSERT_TRUE(kvx.is_16bit);
  EXPECT_EQ(kvx.rate_code, rate_code_for(rate));
  EXPECT_EQ(kvx.loop_mode, loop_on);
  ASSERT_EQ(kvx.samples.size(), kvx.sample_count);
  ASSERT_LT(kvx.loop_address, kvx.sample_count);
  const double r = rate / 44100.0;
  const std::uint32_t played = kvx.sample_count - kvx.loop_address;
  EXPECT_LE(std::fabs(kvx.loop_address - before * r), 1.0);
  EXPECT_LE(std::fabs(played - loop_frames * r), 1.0);

  std::vector<double> forever;
  const auto loop = std::span(kvx.samples).subspan(kvx.loop_address);
  for (int i = 0; i < 20; ++i) {
    forever.insert(forever.end(), loop.begin(), loop.end());
  }
  // The loop's frames hold exactly the source loop's cycles.
  const double clean = fit_tone(forever, cycles / played).clean_db();
  RecordProperty("loop_clean_db", test::figure(clean));
  EXPECT_GE(clean, 85.0);
}

std::vector<loop_case> other_rates() {
  std::vector<loop_case> cases;
  for (const std::uint32_t rate : kvx_rates) {
    if (rate != 44100) {
      cases.push_back({{"to_" + std::to_string(rate)}, rate});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Rates, LoopThroughTheProgram, ::testing::ValuesIn(other_rates()),
                         test::case_name{});

// ---- A short loop in tune

// The whole cycles that a loop of played frames holds: the bin of its discrete Fourier
// transform that holds the most, since the loop repeats forever.
std::size_t cycles_in(std::span<const double> loop) {
  std::size_t best = 0;
  double most = -1.0;
  for (std::size_t m = 1; m <= loop.size() / 2; ++m) {
    double re = 0.0;
    double im = 0.0;
    for (std::size_t n = 0; n < loop.size(); ++n) {
      const double phase = 2.0 * std::numbers::pi * static_cast<double>(m * n % loop.size()) /
                           static_cast<double>(loop.size());
      re += loop[n] * std::cos(phase);
      im -= loop[n] * std::sin(phase);
    }
    if (std::hypot(re, im) > most) {
      most = std::hypot(re, im);
      best = m;
    }
  }
  return best;
}

// A cycle of 13 frames at 32000 Hz, looped: 8.96 frames at 22050, which a loop of 9 frames
// would play 8.13 cents flat. As whole repeats of itself it keeps its pitch within 1 cent, and
// played round and round it is as clean as the dither lets it be, the wraps and all.
TEST_F(Quality, AShortLoopKeepsItsPitchAndWrapsOnTheDitherFloor) {
  constexpr std::uint32_t before = 3000;
  constexpr std::uint32_t loop_frames = 13;
  constexpr double amplitude = 0.8912509381337456;  // -1 dBFS
  auto source = make_tone(before + loop_frames, 1.0 / loop_frames, amplitude);
  const auto tail = make_tone(2000, 0.07, 0.5);
  source.insert(source.end(), tail.begin(), tail.end());
  test::write_sound(path("short.wav"), {SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 32000}, source,
                    {{SF_LOOP_FORWARD, before, before + loop_frames}});
  const test::kvx_contents kvx = converted("short.wav", {"-q", "-r", "22050"});
  ASSERT_EQ(kvx.loop_mode, loop_on);
  ASSERT_EQ(kvx.samples.size(), kvx.sample_count);
  ASSERT_LT(kvx.loop_address, kvx.sample_count);
  const auto loop = std::span(kvx.samples).subspan(kvx.loop_address);

  // The pitch the loop plays against the tone's own at the output rate.
  const std::size_t cycles = cycles_in(loop);
  const double played = static_cast<double>(cycles) / static_cast<double>(loop.size());
  const double wanted = 32000.0 / loop_frames / 22050.0;
  const double cents = 1200.0 * std::log2(played / wanted);
  RecordProperty("loop_frames", std::to_string(loop.size()));
  RecordProperty("loop_cents", std::to_string(cents));
  EXPECT_LE(std::fabs(cents), 1.0);

  std::vector<double> forever;
  for (int i = 0; i < 20; ++i) {
    forever.insert(forever.end(), loop.begin(), loop.end());
  }
  const test::tone_fit fit = fit_tone(forever, played);
  RecordProperty("loop_clean_db", test::figure(fit.clean_db()));
  EXPECT_GE(fit.clean_db(), 85.0);
  // What is left at the two frames behind each wrap: within the dither's 1.5 steps and the
  // conversion's error, 2 steps of 16 bits.
  double wrap = 0.0;
  for (std::size_t n = loop.size(); n < forever.size(); n += loop.size()) {
    for (const std::size_t k : {n, n + 1}) {
      const double tone =
          fit.amplitude *
          std::sin(2.0 * std::numbers::pi * played * static_cast<double>(k) + fit.phase);
      wrap = std::max(wrap, std::fabs(forever[k] - tone));
    }
  }
  RecordProperty("wrap_residual_dbfs", test::figure(db(wrap)));
  EXPECT_LE(wrap, 2.0 / 32768);
}

// ---- Passband

class PassbandThroughTheProgram : public Quality,
                                  public ::testing::WithParamInterface<loop_case> {};

TEST_P(PassbandThroughTheProgram, KeepsTheLevelOfA1kHzToneFrom48kHz) {
  const double amplitude = std::pow(10.0, -3.0 / 20);
  test::write_sound(path("tone.wav"), {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 48000},
                    make_tone(48000, 1000.0 / 48000, amplitude));
  const std::uint32_t rate = GetParam().rate;
  const test::kvx_contents kvx = converted("tone.wav", {"-r", std::to_string(rate)});
  EXPECT_EQ(kvx.loop_mode, loop_off);
  const auto middle =
      std::span(kvx.samples).subspan(kvx.samples.size() / 4, kvx.samples.size() / 2);
  const double change = db(fit_tone(middle, 1000.0 / rate).amplitude / amplitude);
  RecordProperty("level_change_db", std::to_string(change));
  EXPECT_LE(std::fabs(change), 0.1);
}

std::vector<loop_case> every_rate() {
  std::vector<loop_case> cases;
  for (const std::uint32_t rate : kvx_rates) {
    cases.push_back({{"to_" + std::to_string(rate)}, rate});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Rates, PassbandThroughTheProgram, ::testing::ValuesIn(every_rate()),
                         test::case_name{});

// ---- Alias rejection

TEST_F(Quality, AnEighteenKilohertzToneAt48kHzLeavesNothingAt4050HzAt22050) {
  // Four seconds, so that the dither spread over all frequencies lies far below the figure.
  test::write_sound(path("high.wav"), {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 48000},
                    make_tone(4 * 48000, 18000.0 / 48000, 1.0));
  const test::kvx_contents kvx = converted("high.wav", {});
  EXPECT_EQ(kvx.rate_code, rate_code_for(44100));
  const test::kvx_contents low = converted("high.wav", {"-r", "22050"});
  const auto middle = std::span(low.samples).subspan(4096, low.samples.size() - 8192);
  const double alias = db(fit_tone(middle, 4050.0 / 22050).amplitude);
  RecordProperty("alias_dbfs", test::figure(alias));
  EXPECT_LE(alias, -100.0);
}

// ---- Dither

struct dither_case : test::named_case {
  int format;
};

class DitherThroughTheProgram : public Quality,
                                public ::testing::WithParamInterface<dither_case> {};

// -100 dBFS is a third of a 16-bit step: without dither it would round away to silence.
TEST_P(DitherThroughTheProgram, KeepsAToneBelowOneStep) {
  const double amplitude = 1e-5;
  const double cycles = 1000.0 / 44100;
  test::write_sound(path("quiet.wav"), {GetParam().format, 1, 44100},
                    make_tone(10 * 44100, cycles, amplitude));
  const test::kvx_contents kvx = converted("quiet.wav", {});
  ASSERT_EQ(kvx.samples.size(), 10U * 44100);
  const test::tone_fit fit = fit_tone(kvx.samples, cycles);
  const double change = db(fit.amplitude / amplitude);
  const double noise = db(fit.residual_rms);
  RecordProperty("tone_change_db", test::figure(change));
  RecordProperty("noise_dbfs", test::figure(noise));
  EXPECT_LE(std::fabs(change), 3.0);
  EXPECT_GE(noise, -100.0);
  EXPECT_LE(noise, -90.0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, DitherThroughTheProgram,
                         ::testing::Values(dither_case{{"float"}, SF_FORMAT_WAV | SF_FORMAT_FLOAT},
                                           dither_case{{"twenty_four_bit"},
                                                       SF_FORMAT_WAV | SF_FORMAT_PCM_24}),
                         test::case_name{});

// ---- The gain of a run

// A tone of 480 Hz, 100 frames a cycle at 48 kHz, at its level on every channel; a looped one
// holds whole cycles in its loop, which keeps their pitch at 44100 Hz.
struct tone_input {
  std::string name;
  test::sound_format format;
  double level_dbfs;
  bool looped = false;
};

constexpr double tone_hz = 480.0;

struct gain_case : test::named_case {
  std::vector<tone_input> inputs;
  std::vector<std::string> options;
  // Each output's level against its input's: the gain given, or none for one gain chosen for
  // all, which then brings the loudest output's sample peak to -0.1 dBFS.
  std::optional<double> change_db;
};

class GainThroughTheProgram : public Quality, public ::testing::WithParamInterface<gain_case> {};

TEST_P(GainThroughTheProgram, ChangesEveryLevelByTheSameDecibels) {
  const gain_case& c = GetParam();
  std::vector<std::string> args = c.options;
  for (const tone_input& input : c.inputs) {
    const std::size_t frames = 20000;
    const std::vector<double> mono =
        make_tone(frames, tone_hz / input.format.rate, std::pow(10.0, input.level_dbfs / 20));
    std::vector<double> interleaved;
    for (const double sample : mono) {
      interleaved.insert(interleaved.end(), static_cast<std::size_t>(input.format.channels),
                         sample);
    }
    std::vector<test::sound_loop> loops;
    if (input.looped) {
      loops.push_back({SF_LOOP_FORWARD, 8000, 20000});
    }
    test::write_sound(path(input.name), input.format, interleaved, loops);
    args.push_back(input.name);
  }
  const test::program_result result = kvxprep(args);
  ASSERT_EQ(result.exit_status, 0) << result.err;
  std::vector<double> changes;
  double loudest = 0.0;
  for (const tone_input& input : c.inputs) {
    const auto kvx =
        test::decode_kvx(read_file(input.name.substr(0, input.name.rfind('.')) + ".kvx"));
    ASSERT_TRUE(kvx.has_value()) << input.name;
    const std::uint32_t rate = sample_rate_for(kvx->rate_code).value_or(0);
    const auto middle =
        std::span(kvx->samples).subspan(kvx->samples.size() / 4, kvx->samples.size() / 2);
    const double level = db(fit_tone(middle, tone_hz / rate).amplitude);
    changes.push_back(level - input.level_dbfs);
    for (const double sample : kvx->samples) {
      loudest = std::max(loudest, std::fabs(sample));
    }
  }
  const auto [least, most] = std::ranges::minmax(changes);
  RecordProperty("change_db", std::to_string(least));
  RecordProperty("change_spread_db", std::to_string(most - least));
  EXPECT_LE(most - least, 0.01);
  if (c.change_db) {
    EXPECT_NEAR(least, *c.change_db, 0.01);
    EXPECT_NEAR(most, *c.change_db, 0.01);
  } else {
    RecordProperty("loudest_peak_dbfs", std::to_string(db(loudest)));
    EXPECT_NEAR(db(loudest), -0.1, 0.01);
  }
}

constexpr test::sound_format mono16_44100{SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100};
constexpr test::sound_format stereo24_48000{SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 48000};
constexpr test::sound_format flac16_44100{SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 44100};
constexpr test::sound_format float_32000{SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 32000};

INSTANTIATE_TEST_SUITE_P(
    Runs, GainThroughTheProgram,
    ::testing::Values(
        // 6 dB is 1.995 times: the samples that would pass unchanged take it too.
        gain_case{{"six_decibels_on_what_would_be_copied"},
                  {{"a.wav", mono16_44100, -12.0}},
                  {"--gain", "6"},
                  6.0},
        gain_case{{"a_decimal_cut_on_a_resampled_mix"},
                  {{"a.wav", stereo24_48000, -3.0}},
                  {"--gain=-20.5"},
                  -20.5},
        gain_case{{"on_a_loop_at_another_rate"},
                  {{"a.wav", stereo24_48000, -10.0, true}},
                  {"--gain", "3.5", "-r", "22050"},
                  3.5},
        gain_case{{"one_gain_for_all_inputs"},
                  {{"a.wav", mono16_44100, -12.0}, {"b.flac", stereo24_48000, -3.0, true}},
                  {"--gain", "2.25"},
                  2.25},
        // The loudest, looped, sets the gain of two others on other paths.
        gain_case{{"the_set_to_its_loudest"},
                  {{"loud.wav", stereo24_48000, -2.0, true},
                   {"mid.flac", flac16_44100, -6.5},
                   {"quiet.wav", float_32000, -12.0}},
                  {"--normalize=set"},
                  std::nullopt},
        gain_case{{"the_set_brought_down_with_one_job"},
                  {{"hot.wav", float_32000, 3.0}, {"low.wav", mono16_44100, -20.0}},
                  {"--normalize=set", "-j", "1"},
                  std::nullopt},
        gain_case{{"the_set_of_one_input"},
                  {{"one.wav", stereo24_48000, -30.0, true}},
                  {"--normalize=set"},
                  std::nullopt}),
    test::case_name{});

// An input refused before it is read (its output an earlier input's) has no peak in the set;
// one that fails only as its output is written (a folder of that name) was measured with the
// rest, and its peak stands in the gain of the others.
TEST_F(Quality, TheSetCountsThePeaksOfInputsThatFailOnlyAsTheyAreWritten) {
  const auto tone = [&](const std::string& name, int format, double level_dbfs) {
    test::write_sound(path(name), {format, 1, 44100},
                      make_tone(20000, tone_hz / 44100, std::pow(10.0, level_dbfs / 20)));
  };
  tone("quiet.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, -12.0);
  tone("loud.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, -1.0);
  tone("quiet.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 0.0);
  std::filesystem::create_directory(path("loud.kvx"));
  const test::program_result result =
      kvxprep({"--normalize=set", "quiet.wav", "loud.wav", "quiet.aiff"});
  EXPECT_EQ(result.exit_status, 1) << result.err;
  EXPECT_NE(result.err.find("[loud.kvx]"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("[quiet.aiff]"), std::string::npos) << result.err;
  const auto kvx = test::decode_kvx(read_file("quiet.kvx"));
  ASSERT_TRUE(kvx.has_value());
  const auto middle =
      std::span(kvx->samples).subspan(kvx->samples.size() / 4, kvx->samples.size() / 2);
  const double change = db(fit_tone(middle, tone_hz / 44100).amplitude) - -12.0;
  RecordProperty("change_db", std::to_string(change));
  EXPECT_NEAR(change, -0.1 - -1.0, 0.01);
}

}  // namespace
}  // namespace rondo
