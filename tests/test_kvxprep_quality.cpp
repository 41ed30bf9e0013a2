// How the built kvxprep sounds: files in, .kvx files out, measured on the signals the tests
// make. The sound core's own tests hold the conversion to these figures in process; these show
// that the program reads, plans, converts and writes them without losing any of it.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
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

}  // namespace
}  // namespace rondo
