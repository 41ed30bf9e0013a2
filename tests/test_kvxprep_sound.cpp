#include <gtest/gtest.h>

#include "support/case_table.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "base/failure.hpp"
#include "kvx/body_encoding.hpp"
#include "kvxprep/loop_finding.hpp"
#include "kvxprep/prep_conversion.hpp"
#include "kvxprep/prep_options.hpp"
#include "kvxprep/prep_plan.hpp"
#include "kvxprep/rate_choice.hpp"
#include "kvxprep/sound_input.hpp"
#include "sound/dither.hpp"
#include "sound/frames.hpp"
#include "sound/loop_resampler.hpp"
#include "sound/mono_signal.hpp"
#include "sound/soxr_session.hpp"
#include "sound/stream_resampler.hpp"
#include "support/signal_measure.hpp"
#include "support/sound_files.hpp"
#include "support/temp_dir.hpp"
#include "wave/data_encoding.hpp"

namespace rondo {
namespace {

using test::db;
using test::fit_tone;
using test::make_tone;
using test::tone_fit;

// The rates a kvx file accepts, as the caller passes them in.
constexpr std::array<std::uint32_t, 11> kvx_rates{4135,  5512,  8270,  11025, 15630, 16540,
                                                  22050, 23810, 31250, 33075, 44100};

const double minus_1_dbfs = std::pow(10.0, -1.0 / 20.0);

std::vector<double> levels_as_samples(std::span<const std::int16_t> levels, double full_scale) {
  std::vector<double> x(levels.size());
  std::ranges::transform(levels, x.begin(), [full_scale](std::int16_t v) {
    return static_cast<double>(v) / full_scale;
  });
  return x;
}

std::vector<std::int16_t> quantise_16bit(std::span<const double> samples) {
  std::vector<std::int16_t> levels(samples.size());
  tpdf_quantiser(sample_width::bits16).quantise(samples, levels);
  return levels;
}

std::vector<double> through_16bit(std::span<const double> samples) {
  return levels_as_samples(quantise_16bit(samples), 32768.0);
}

// As a 24-bit file holds it.
std::vector<double> rounded_to_24bit(std::vector<double> x) {
  for (double& v : x) {
    v = std::round(v * 8388608.0) / 8388608.0;
  }
  return x;
}

std::vector<double> stream(std::span<const double> in, std::uint32_t in_rate,
                           std::uint32_t out_rate, std::size_t block) {
  stream_resampler resampler(in_rate, out_rate);
  std::vector<double> out;
  const auto gather = [&](std::span<const double> piece) {
    out.insert(out.end(), piece.begin(), piece.end());
  };
  for (std::size_t at = 0; at < in.size(); at += block) {
    resampler.process(in.subspan(at, std::min(block, in.size() - at)), gather);
  }
  resampler.finish(gather);
  return out;
}

// ---- Rate choice

struct nearest_case : test::named_case {
  std::uint32_t input;
  std::uint32_t expected;
};

class NearestRate : public ::testing::TestWithParam<nearest_case> {};

TEST_P(NearestRate, IsTheClosestAcceptedOneAndTheHigherOnATie) {
  EXPECT_EQ(nearest_rate(kvx_rates, GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rates, NearestRate,
                         ::testing::Values(nearest_case{"exact", 22050, 22050},
                                           nearest_case{"above_all", 96000, 44100},
                                           nearest_case{"below_all", 1000, 4135},
                                           nearest_case{"from_48000", 48000, 44100},
                                           nearest_case{"from_8000", 8000, 8270},
                                           nearest_case{"tie_15630_16540", 16085, 16540},
                                           nearest_case{"tie_22050_23810", 22930, 23810},
                                           nearest_case{"just_below_tie", 22929, 22050}),
                         test::case_name{});

struct fit_case : test::named_case {
  std::uint32_t chosen;
  body_source body;
  std::uint32_t bytes_per_sample;
  std::uint64_t budget;
  std::optional<std::uint32_t> rate;
  std::uint64_t bytes;
};

class FitRate : public ::testing::TestWithParam<fit_case> {};

TEST_P(FitRate, IsTheHighestRateNotAboveTheChosenOneThatFits) {
  const fit_case& c = GetParam();
  const rate_fit fit = fit_rate(kvx_rates, c.chosen, 44100, c.body, c.bytes_per_sample, c.budget);
  EXPECT_EQ(fit.rate, c.rate);
  EXPECT_EQ(fit.bytes, c.bytes);
}

// One second at 44100 Hz; with the loop, 0.5 s before it and a 4410-frame loop.
const body_source one_second{44100, std::nullopt};
const body_source looped{90000, source_loop{22050, 26459}};

INSTANTIATE_TEST_SUITE_P(
    Budgets, FitRate,
    ::testing::Values(fit_case{"fits_at_chosen", 44100, one_second, 2, 88200, 44100, 88200},
                      fit_case{"exactly_at_half", 44100, one_second, 2, 44100, 22050, 44100},
                      fit_case{"one_byte_short", 44100, one_second, 2, 44099, 16540, 33080},
                      fit_case{"never_above_chosen", 22050, one_second, 1, 1'000'000, 22050, 22050},
                      fit_case{"nothing_fits", 44100, one_second, 2, 8269, std::nullopt, 8270},
                      // round(22050 r) + round(4410 r): 11025 + 2205 at 22050 Hz, 2068 + 414
                      // at 4135 Hz (both halves round up); the frames behind the loop do not
                      // count.
                      fit_case{"loop_at_half", 44100, looped, 2, 26460, 22050, 26460},
                      fit_case{"loop_nothing_fits", 44100, looped, 1, 2481, std::nullopt, 2482}),
    test::case_name{});

// ---- A loop's repeats

struct tuning_case : test::named_case {
  std::uint64_t loop_frames;
  std::uint32_t in_rate;
  std::uint32_t out_rate;
  double bound_cents;
  std::uint32_t most;
  std::uint32_t repeats;
  double cents;
};

class LoopTuning : public ::testing::TestWithParam<tuning_case> {};

TEST_P(LoopTuning, IsTheFewestRepeatsWithinTheBoundOrElseTheNearest) {
  const tuning_case& c = GetParam();
  const loop_tuning tuning = tune_loop(c.loop_frames, c.in_rate, c.out_rate, c.bound_cents, c.most);
  EXPECT_EQ(tuning.repeats, c.repeats);
  EXPECT_NEAR(tuning.cents, c.cents, 0.0005);
  EXPECT_EQ(tuning.cents, loop_cents(c.loop_frames, c.in_rate, c.out_rate, tuning.repeats));
}

// 13 frames at 32000 Hz are 8.9578 at 22050: up to 11 repeats round to 9 frames each, 8.13 cents
// flat; 22 repeats are 197.07 frames, made 197; the nearest of all up to 64 are 47, 421.02.
INSTANTIATE_TEST_SUITE_P(
    Loops, LoopTuning,
    ::testing::Values(
        tuning_case{"whole_at_an_exact_ratio", 100, 44100, 22050, 1.0, 64, 1, 0.0},
        // 6001 frames are 5513.42 at 44100, made 5513.
        tuning_case{"within_the_bound_once", 6001, 48000, 44100, 1.0, 64, 1, 0.1315},
        tuning_case{"short_loop_as_22_repeats", 13, 32000, 22050, 1.0, 64, 22, 0.6315},
        tuning_case{"a_looser_bound_takes_fewer", 13, 32000, 22050, 5.0, 64, 15, 4.7374},
        tuning_case{"equal_ones_keep_the_fewest", 13, 32000, 22050, 1.0, 11, 1, -8.1342},
        tuning_case{"none_within_the_bound", 13, 32000, 22050, 0.01, 64, 47, 0.0707},
        // 1000 frames are 187.53 at 8270, made 188; twice, 375.06, made 375.
        tuning_case{"twice_at_8270", 1000, 44100, 8270, 1.0, 64, 2, 0.2617},
        // Shorter than an output frame: it keeps one, for 0.69 (-644.75 cents); 2 repeats, 1.38,
        // make one too (+555.25 cents), and 3 repeats, 2.07, two (+57.20 cents).
        tuning_case{"shorter_than_an_output_frame", 1, 32000, 22050, 60.0, 64, 3, 57.2031}),
    test::case_name{});

// ---- Channel mix

struct mix_case : test::named_case {
  std::uint32_t channels;
  channel_choice choice;
  std::vector<double> interleaved;
  std::vector<double> mono;
  non_finite_rule rule = non_finite_rule::written;
  std::uint64_t non_finite = 0;  // of the samples mixed
};

class ChannelMix : public ::testing::TestWithParam<mix_case> {};

TEST_P(ChannelMix, GivesTheAverageOrTheChosenChannel) {
  const mix_case& c = GetParam();
  EXPECT_EQ(mix_to_mono(c.interleaved, c.channels, c.choice, c.rule), c.mono);
  std::vector<double> mono(c.mono.size());
  EXPECT_EQ(mix_to_mono(c.interleaved, c.channels, c.choice, mono, c.rule), c.non_finite);
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Layouts, ChannelMix,
    ::testing::Values(mix_case{"equal_channels_keep_their_level",
                               2,
                               std::nullopt,
                               {0.3, 0.3, -0.7, -0.7, 1.0, 1.0},
                               {0.3, -0.7, 1.0}},
                      mix_case{"average", 2, std::nullopt, {1.0, 0.0, 0.5, -0.5}, {0.5, 0.0}},
                      mix_case{"average_of_four", 4, std::nullopt, {1.0, 1.0, 1.0, -1.0}, {0.5}},
                      mix_case{
                          "second_of_three", 3, 1U, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}, {0.2, 0.5}},
                      mix_case{"mono", 1, std::nullopt, {0.25, -0.25}, {0.25, -0.25}},
                      // A sample that is not finite is replaced before the mix, so that the
                      // other channels keep their part.
                      mix_case{"nan_is_silence",
                               2,
                               std::nullopt,
                               {nan, 0.5, 0.5, -nan},
                               {0.25, 0.25},
                               non_finite_rule::written,
                               2},
                      mix_case{"infinity_is_full_scale_with_its_sign",
                               2,
                               std::nullopt,
                               {infinity, 0.5, -infinity, -infinity},
                               {0.75, -1.0},
                               non_finite_rule::written,
                               3},
                      mix_case{"infinity_is_silence_where_measured",
                               2,
                               std::nullopt,
                               {infinity, 0.5, nan, -infinity},
                               {0.25, 0.0},
                               non_finite_rule::measured,
                               3},
                      mix_case{"only_the_chosen_channel_counts",
                               2,
                               1U,
                               {nan, -infinity, infinity, 0.5},
                               {-1.0, 0.5},
                               non_finite_rule::written,
                               1}),
    test::case_name{});

// A channel beyond the input's is refused with its message before any mixing: asking for one
// is a fault of the calling code.
TEST(ChannelMixDeathTest, EndsOnAChannelThatIsNotThere) {
  const std::vector<double> stereo{0.0, 0.0};
  EXPECT_DEATH(mix_to_mono(stereo, 2, 2U, non_finite_rule::written), "mix_to_mono");
}

// ---- Passband

struct passband_case : test::named_case {
  std::uint32_t in_rate;
  std::uint32_t out_rate;
  double frequency;
  double tolerance_db;
};

class Passband : public ::testing::TestWithParam<passband_case> {};

TEST_P(Passband, KeepsTheToneLevel) {
  const passband_case& c = GetParam();
  const double amplitude = std::pow(10.0, -3.0 / 20.0);
  const auto in = make_tone(c.in_rate, c.frequency / c.in_rate, amplitude);
  const auto out = stream(in, c.in_rate, c.out_rate, 4096);
  // The middle half, away from the edges where the tone starts and stops.
  const auto middle = std::span(out).subspan(out.size() / 4, out.size() / 2);
  const double deviation = db(fit_tone(middle, c.frequency / c.out_rate).amplitude / amplitude);
  RecordProperty("deviation_db", std::to_string(deviation));
  EXPECT_LE(std::fabs(deviation), c.tolerance_db);
}

std::vector<passband_case> passband_cases() {
  std::vector<passband_case> cases;
  for (const std::uint32_t rate : kvx_rates) {
    cases.push_back({"1kHz_48000_to_" + std::to_string(rate), 48000, rate, 1000.0, 0.1});
  }
  cases.push_back({"9kHz_44100_to_22050", 44100, 22050, 9000.0, 0.2});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Tones, Passband, ::testing::ValuesIn(passband_cases()), test::case_name{});

// ---- Alias rejection

TEST(AliasRejection, AnEighteenKilohertzToneLeavesNothingAudibleAt4050Hz) {
  // Four seconds of a full-scale tone: its alias at 22050 - 18000 Hz is fitted over so many
  // frames that the 16-bit dither floor, spread over all frequencies, lies far below -100 dBFS.
  const auto in = make_tone(4 * 48000, 18000.0 / 48000.0, 1.0);
  const auto out = stream(in, 48000, 22050, 4096);
  const auto middle = std::span(out).subspan(4096, out.size() - 8192);
  const double alias_db = db(fit_tone(middle, 4050.0 / 22050.0).amplitude);
  const auto quantised = through_16bit(out);
  const auto quantised_middle = std::span(quantised).subspan(4096, quantised.size() - 8192);
  const double alias_16bit_db = db(fit_tone(quantised_middle, 4050.0 / 22050.0).amplitude);
  RecordProperty("alias_dbfs", test::figure(alias_db));
  RecordProperty("alias_16bit_dbfs", test::figure(alias_16bit_db));
  EXPECT_LE(alias_db, -100.0);
  EXPECT_LE(alias_16bit_db, -100.0);
}

// ---- libsoxr's refusals

// A rate libsoxr refuses is the one failure every step reports, marked as the library's for the
// program to name the file; libsoxr's own words are not passed on.
TEST(SoxrSession, ReportsWhatTheLibraryRefusesAsALibraryFailure) {
  try {
    const soxr_session session(-1.0, 44100.0);
    ADD_FAILURE() << "a negative rate was taken";
  } catch (const failure& error) {
    EXPECT_TRUE(error.in_library);
    EXPECT_EQ(error.text, "");
  }
}

// ---- Dither

TEST(Dither, KeepsATonelowerThanOneLsbAndAddsAboutOneLsbOfNoise) {
  // -100 dBFS is a third of a 16-bit step: plain rounding turns all of it into zeros.
  const double amplitude = 1e-5;
  const double cycles = 1000.0 / 44100.0;
  const auto in = make_tone(10 * 44100, cycles, amplitude);
  const tone_fit fit = fit_tone(through_16bit(in), cycles);
  const double level_change = db(fit.amplitude / amplitude);
  const double noise_dbfs = db(fit.residual_rms);
  RecordProperty("tone_change_db", test::figure(level_change));
  RecordProperty("noise_dbfs", test::figure(noise_dbfs));
  EXPECT_LE(std::fabs(level_change), 3.0);
  EXPECT_GE(noise_dbfs, -100.0);
  EXPECT_LE(noise_dbfs, -90.0);

  std::vector<double> rounded(in.size());
  std::ranges::transform(in, rounded.begin(),
                         [](double v) { return std::round(v * 32768.0) / 32768.0; });
  EXPECT_TRUE(std::ranges::all_of(rounded, [](double v) { return v == 0.0; }));
}

TEST(Dither, AJumpAheadGivesTheNoiseOfThatPlaceInTheOutput) {
  for (const std::uint64_t steps : {0ULL, 1ULL, 2ULL, 1000ULL, 65537ULL}) {
    pcg32 walked(7, 11);
    for (std::uint64_t i = 0; i < steps; ++i) {
      walked.next();
    }
    pcg32 jumped(7, 11);
    jumped.advance(steps);
    EXPECT_EQ(jumped.next(), walked.next()) << steps;
  }
  // Blocks quantised last first, each at its place, give the levels of one pass in order.
  const auto samples = make_tone(50000, 0.013, 0.3);
  const auto in_order = quantise_16bit(samples);
  tpdf_quantiser backwards(sample_width::bits16);
  std::vector<std::int16_t> levels(samples.size());
  for (std::size_t end = samples.size(); end > 0;) {
    const std::size_t first = end > 7000 ? end - 7000 : 0;
    backwards.quantise_at(first, std::span(samples).subspan(first, end - first),
                          std::span(levels).subspan(first, end - first));
    end = first;
  }
  EXPECT_EQ(levels, in_order);
}

struct clip_case : test::named_case {
  sample_width width;
  double sample;
  std::int16_t lowest;
  std::int16_t highest;
};

class Quantise : public ::testing::TestWithParam<clip_case> {};

TEST_P(Quantise, ClipsToTheRange) {
  const clip_case& c = GetParam();
  // Many times, so that the dither takes every sign.
  const std::vector<double> samples(1000, c.sample);
  std::vector<std::int16_t> levels(samples.size());
  tpdf_quantiser(c.width).quantise(samples, levels);
  EXPECT_EQ(std::ranges::min(levels), c.lowest);
  EXPECT_EQ(std::ranges::max(levels), c.highest);
}

INSTANTIATE_TEST_SUITE_P(
    Extremes, Quantise,
    ::testing::Values(clip_case{"over_full_scale", sample_width::bits16, 1.5, 32767, 32767},
                      clip_case{"under_full_scale", sample_width::bits16, -1.5, -32768, -32768},
                      clip_case{"at_full_scale", sample_width::bits16, 1.0, 32767, 32767},
                      clip_case{"at_negative_full_scale", sample_width::bits16, -1.0, -32768,
                                -32767},
                      clip_case{"infinite", sample_width::bits16, -infinity, -32768, -32768},
                      clip_case{"nan_is_silence", sample_width::bits16,
                                std::numeric_limits<double>::quiet_NaN(), -1, 1},
                      clip_case{"zero_8bit", sample_width::bits8, 0.0, -1, 1},
                      clip_case{"over_8bit", sample_width::bits8, 2.0, 127, 127},
                      clip_case{"under_8bit", sample_width::bits8, -2.0, -128, -128}),
    test::case_name{});

struct encoding_case : test::named_case {
  sample_width width;
  std::int16_t level;
  std::vector<std::uint8_t> kvx;
  std::vector<std::uint8_t> wave;
};

class Encoding : public ::testing::TestWithParam<encoding_case> {};

TEST_P(Encoding, WritesSignedKvxAndOffsetWaveBytes) {
  const encoding_case& c = GetParam();
  const std::array<std::int16_t, 1> levels{c.level};
  std::vector<std::uint8_t> kvx(bytes_per_sample(c.width));
  std::vector<std::uint8_t> wave(bytes_per_sample(c.width));
  encode_kvx_levels(levels, static_cast<std::uint8_t>(c.width), kvx);
  encode_wave_levels(levels, static_cast<std::uint8_t>(c.width), wave);
  EXPECT_EQ(kvx, c.kvx);
  EXPECT_EQ(wave, c.wave);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, Encoding,
    ::testing::Values(
        encoding_case{"lowest_8bit", sample_width::bits8, -128, {0x80}, {0x00}},
        encoding_case{"minus_one_8bit", sample_width::bits8, -1, {0xFF}, {0x7F}},
        encoding_case{"zero_8bit", sample_width::bits8, 0, {0x00}, {0x80}},
        encoding_case{"highest_8bit", sample_width::bits8, 127, {0x7F}, {0xFF}},
        encoding_case{"minus_two_16bit", sample_width::bits16, -2, {0xFE, 0xFF}, {0xFE, 0xFF}},
        encoding_case{"highest_16bit", sample_width::bits16, 32767, {0xFF, 0x7F}, {0xFF, 0x7F}}),
    test::case_name{});

// ---- Gain

TEST(Gain, PutsThePeakAtMinusATenthOfADecibel) {
  auto x = make_tone(1000, 0.01, 0.25);
  x[500] = -0.5;
  peak_tracker peak;
  peak.add(std::span(x).first(300));
  peak.add(std::span(x).subspan(300));
  apply_gain(x, normalize_gain(peak.peak()));
  peak_tracker after;
  after.add(x);
  EXPECT_NEAR(db(after.peak()), -0.1, 1e-12);
  EXPECT_EQ(normalize_gain(0.0), 1.0);
}

// ---- Loop

struct loop_case : test::named_case {
  std::uint32_t in_rate;
  std::uint32_t out_rate;
  std::uint64_t before;  // frames before the loop
  std::uint64_t loop_frames;
  std::uint64_t cycles;       // of the tone, in the loop
  std::uint32_t repeats = 1;  // of the loop, converted as its one period
};

class Loop : public ::testing::TestWithParam<loop_case> {};

// A -1 dBFS tone, as a 24-bit file holds it, runs up to the loop's last frame; behind it lies
// something quite different, which the conversion must not hear.
TEST_P(Loop, PlaysCleanForeverAtEveryRate) {
  const loop_case& c = GetParam();
  const std::uint64_t loop_frames = c.loop_frames;
  const source_loop loop{c.before, c.before + loop_frames - 1};
  auto source =
      make_tone(c.before + loop_frames,
                static_cast<double>(c.cycles) / static_cast<double>(loop_frames), minus_1_dbfs);
  const auto tail = make_tone(2000, 0.07, 0.5);
  source.insert(source.end(), tail.begin(), tail.end());
  source = rounded_to_24bit(std::move(source));

  const looped_sound sound = resample_looped(source, loop, c.in_rate, c.out_rate, c.repeats);
  const double r = static_cast<double>(c.out_rate) / c.in_rate;
  const auto out_loop_frames = sound.samples.size() - sound.loop_start;
  EXPECT_LE(std::fabs(static_cast<double>(sound.loop_start) - static_cast<double>(c.before) * r),
            1.0);
  EXPECT_LE(std::fabs(static_cast<double>(out_loop_frames) -
                      static_cast<double>(loop_frames * c.repeats) * r),
            1.0);

  // The loop's L' frames hold exactly the cycles of the source loop's k repeats, so it plays at
  // f × k L r / L'; the frames before it keep the tone's own f. Per output frame:
  const auto frames_before = static_cast<std::size_t>(sound.loop_start);
  const double loop_cycles =
      static_cast<double>(c.cycles * c.repeats) / static_cast<double>(out_loop_frames);
  const double in_cycles = static_cast<double>(c.cycles) / static_cast<double>(loop_frames);
  const double before_cycles = in_cycles / r;
  // The tone's phase at output frame k as it should be played: no break where the loop begins,
  // only the change of pitch.
  const auto theta = [&](std::size_t k) {
    const double before = static_cast<double>(std::min(k, frames_before));
    const double in_loop = static_cast<double>(k - std::min(k, frames_before));
    return 2.0 * std::numbers::pi * (before_cycles * before + loop_cycles * in_loop);
  };
  // Before quantisation nothing but the conversion's own error shows; at 16 bits, the dither.
  for (const auto& [label, played, least_db] :
       {std::tuple{"float", sound.samples, 120.0},
        std::tuple{"16bit", through_16bit(sound.samples), 85.0}}) {
    std::vector<double> forever;
    for (int i = 0; i < 20; ++i) {
      forever.insert(forever.end(), played.begin() + static_cast<std::ptrdiff_t>(frames_before),
                     played.end());
    }
    const double loop_clean = fit_tone(forever, loop_cycles).clean_db();
    RecordProperty(std::string("loop_clean_db_") + label, test::figure(loop_clean));
    EXPECT_GE(loop_clean, least_db) << label;

    // Into the loop from the frames before it, past where the tone starts.
    if (frames_before > 0) {
      const std::size_t from = frames_before / 2;
      std::vector<double> joined(played.begin() + static_cast<std::ptrdiff_t>(from),
                                 played.begin() + static_cast<std::ptrdiff_t>(frames_before));
      joined.insert(joined.end(), forever.begin(), forever.end());
      const double join_clean =
          test::fit_tone_along(joined, [&](std::size_t n) { return theta(from + n); }).clean_db();
      RecordProperty(std::string("join_clean_db_") + label, test::figure(join_clean));
      EXPECT_GE(join_clean, least_db) << label;
    }
  }

  // The tone's phase before the loop tells the input time of output frame 0: within half an
  // output frame of 0, so the attack is neither cut nor delayed.
  EXPECT_LE(std::fabs(sound.first_input_time), 0.5 / r);
  if (frames_before > 0) {
    const std::size_t from = frames_before / 2;
    const auto before = std::span(sound.samples).subspan(from, frames_before - from);
    const tone_fit fit =
        test::fit_tone_along(before, [&](std::size_t n) { return theta(from + n); });
    // sin(2π f t) at t = t0 + k / r: the phase is 2π f t0, known within one cycle of the tone.
    const double measured = fit.phase / (2.0 * std::numbers::pi * in_cycles);
    EXPECT_NEAR(measured, sound.first_input_time, 1e-3);
  }
}

std::vector<loop_case> loop_cases() {
  std::vector<loop_case> cases;
  for (const std::uint32_t rate : kvx_rates) {
    if (rate != 44100) {
      // 441 Hz: 50 cycles, or one.
      cases.push_back({"50_cycles_at_" + std::to_string(rate), 44100, rate, 6000, 5000, 50});
      cases.push_back({"1_cycle_at_" + std::to_string(rate), 44100, rate, 6000, 100, 1});
    }
  }
  cases.push_back({"loop_from_frame_0", 44100, 16540, 0, 5000, 50});
  cases.push_back({"short_lead_in", 44100, 31250, 300, 700, 7});
  cases.push_back({"from_48000", 48000, 22050, 5000, 4800, 48});
  cases.push_back({"from_96000_to_lowest", 96000, 4135, 12000, 9600, 40});
  cases.push_back({"up_from_8000", 8000, 44100, 1000, 800, 30});
  // A loop of 13 frames as 22 repeats, 197 frames at 22050, and a cycle of 100 frames as 3
  // repeats at 4135 (28.1 frames, made 28).
  cases.push_back({"13_frames_as_22_repeats", 32000, 22050, 3000, 13, 1, 22});
  cases.push_back({"1_cycle_as_3_repeats_at_4135", 44100, 4135, 6000, 100, 1, 3});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Rates, Loop, ::testing::ValuesIn(loop_cases()), test::case_name{});

struct attack_case : test::named_case {
  std::uint32_t in_rate;
  std::uint32_t out_rate;
  std::uint64_t before;  // frames before the loop
  std::uint64_t loop_frames;
};

class Attack : public ::testing::TestWithParam<attack_case> {};

// A 50 Hz tone from frame 0, its phase known, runs for about a second into a short loop that
// holds no whole cycle: the loop's ratio L'/L lies far from r, but the attack must still start
// where the input does, and as loud.
TEST_P(Attack, StartsWithinHalfAnOutputFrameOfTheInput) {
  const attack_case& c = GetParam();
  const double in_cycles = 50.0 / c.in_rate;
  const auto source = make_tone(c.before + c.loop_frames, in_cycles, minus_1_dbfs);
  const looped_sound sound =
      resample_looped(source, {c.before, c.before + c.loop_frames - 1}, c.in_rate, c.out_rate, 1);
  const double r = static_cast<double>(c.out_rate) / c.in_rate;
  const auto frames_before = static_cast<std::size_t>(sound.loop_start);
  ASSERT_EQ(frames_before, scaled_frames(c.before, c.in_rate, c.out_rate));
  EXPECT_LE(std::fabs(sound.first_input_time), 0.5 / r);

  // Away from the onset and from the loop, the tone tells where output frame 0 lies:
  // sin(2π f t) at t = t0 + k / r has the phase 2π f t0, known within one cycle of 20 ms.
  const std::size_t from = frames_before / 4;
  const auto middle = std::span(sound.samples).subspan(from, frames_before / 2);
  const tone_fit fit = test::fit_tone_along(middle, [&](std::size_t n) {
    return 2.0 * std::numbers::pi * in_cycles / r * static_cast<double>(from + n);
  });
  const double first_time = fit.phase / (2.0 * std::numbers::pi * in_cycles);
  RecordProperty("first_input_time", test::figure(sound.first_input_time));
  EXPECT_NEAR(first_time, sound.first_input_time, 1e-3);
  EXPECT_LE(std::fabs(first_time), 0.5 / r + 1e-3);

  // The first 20 ms, one cycle, hold the tone at its level: no silence ahead of it.
  const auto first_cycle = static_cast<std::size_t>(std::round(0.02 * c.out_rate));
  const double level = db(test::rms(std::span(sound.samples).first(first_cycle)) *
                          std::numbers::sqrt2 / minus_1_dbfs);
  RecordProperty("first_20ms_level_db", test::figure(level));
  EXPECT_LE(std::fabs(level), 0.2);

  // The frames before the loop are the plain conversion's, attack and all, up to where the
  // loop's repetition comes within the filter's reach. The plain conversion is made of the
  // source behind enough silence that one of its output frames falls on input time t0.
  const std::uint64_t period = c.in_rate / std::gcd(c.in_rate, c.out_rate);
  const std::uint64_t period_out = c.out_rate / std::gcd(c.in_rate, c.out_rate);
  const std::uint64_t silence = (period - c.before % period) % period + 4 * period;
  std::vector<double> padded(static_cast<std::size_t>(silence), 0.0);
  padded.insert(padded.end(), source.begin(), source.end());
  const auto plain = stream(padded, c.in_rate, c.out_rate, 4096);
  // Output frame j of it lies at input time j / r - silence; frame k here at t0 + k / r.
  const auto offset =
      static_cast<std::size_t>((silence + c.before) / period * period_out) - frames_before;
  double worst = 0.0;
  for (std::size_t k = 0; k < frames_before * 3 / 4; ++k) {
    worst = std::max(worst, std::fabs(sound.samples[k] - plain[offset + k]));
  }
  RecordProperty("worst_from_plain_dbfs", test::figure(db(worst)));
  EXPECT_LE(db(worst), -120.0);
}

INSTANTIATE_TEST_SUITE_P(Rates, Attack,
                         ::testing::Values(
                             // Converted at the loop's 9 frames for 100, the second before it began
                             // with 42 ms of silence.
                             attack_case{"100_frames_after_1s_to_4135", 44100, 4135, 44100, 100},
                             attack_case{"odd_frames_after_1s_to_4135", 44100, 4135, 44107, 100},
                             attack_case{"frame_0_half_an_output_frame_early", 44100, 22050, 44101,
                                         100},
                             attack_case{"from_48000_to_5512", 48000, 5512, 48013, 37},
                             attack_case{"from_96000_to_31250", 96000, 31250, 96011, 100},
                             attack_case{"up_from_8000", 8000, 44100, 8003, 37}),
                         test::case_name{});

// Reads a tone and notes the furthest frame asked for.
class tone_source final : public mono_source {
 public:
  void read(std::uint64_t first, std::span<double> into) override {
    for (std::size_t i = 0; i < into.size(); ++i) {
      into[i] = std::sin(0.05 * static_cast<double>(first + i));
    }
    furthest = std::max(furthest, first + into.size());
  }
  std::uint64_t furthest = 0;
};

class counted_output final : public placed_output {
 public:
  explicit counted_output(std::size_t frames) : puts(frames, 0) {}
  void put(std::uint64_t first, std::span<const double> samples) override {
    largest = std::max(largest, samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
      ++puts.at(static_cast<std::size_t>(first + i));
    }
  }
  std::vector<int> puts;
  std::size_t largest = 0;
};

TEST(Loop, PutsEveryFrameOnceInPiecesAndReadsNothingBehindTheLoop) {
  const source_loop loop{60000, 99999};
  const loop_layout layout = converted_loop(loop, 48000, 44100, 1);
  tone_source source;
  counted_output out(static_cast<std::size_t>(layout.start + layout.length));
  resample_looped(source, loop, 48000, 44100, 1, out);
  EXPECT_TRUE(std::ranges::all_of(out.puts, [](int n) { return n == 1; }));
  EXPECT_LE(out.largest, soxr_session::output_piece);
  EXPECT_EQ(source.furthest, loop.last + 1);
}

TEST(LoopDeathTest, EndsOnALoopOutsideTheSignal) {
  const std::vector<double> x(100, 0.0);
  EXPECT_DEATH(resample_looped(x, {50, 100}, 44100, 22050, 1), "resample_looped");
  EXPECT_DEATH(resample_looped(x, {60, 59}, 44100, 22050, 1), "resample_looped");
}

// ---- Streaming

struct stream_case : test::named_case {
  std::uint32_t in_rate;
  std::uint32_t out_rate;
  std::size_t frames;
};

class Streaming : public ::testing::TestWithParam<stream_case> {};

TEST_P(Streaming, GivesTheSameSamplesWhateverTheBlocksAndTheCountItPromises) {
  const stream_case& c = GetParam();
  auto in = make_tone(c.frames, 0.0123, 0.4);
  const auto other = make_tone(c.frames, 0.31, 0.3);
  std::ranges::transform(in, other, in.begin(), std::plus<>{});
  const auto whole = stream(in, c.in_rate, c.out_rate, std::max<std::size_t>(c.frames, 1));
  EXPECT_EQ(whole.size(), scaled_frames(c.frames, c.in_rate, c.out_rate));
  // Exactly the same samples, not merely close ones.
  for (const std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
    EXPECT_EQ(stream(in, c.in_rate, c.out_rate, block), whole) << "blocks of " << block;
  }
}

INSTANTIATE_TEST_SUITE_P(Ratios, Streaming,
                         ::testing::Values(stream_case{"down_48000_to_4135", 48000, 4135, 20000},
                                           stream_case{"down_44100_to_22050", 44100, 22050, 20001},
                                           stream_case{"down_96000_to_23810", 96000, 23810, 30000},
                                           stream_case{"up_8000_to_44100", 8000, 44100, 5000},
                                           stream_case{"same_rate", 22050, 22050, 3000},
                                           stream_case{"empty", 48000, 44100, 0},
                                           stream_case{"one_frame", 48000, 44100, 1},
                                           stream_case{"five_frames_down", 44100, 4135, 5}),
                         test::case_name{});

TEST(Streaming, HandsOnAtMostAPieceAtATimeWhateverTheRatio) {
  const auto in = make_tone(16384, 0.01, 0.5);
  stream_resampler resampler(1000, 44100);
  std::size_t largest = 0;
  std::size_t total = 0;
  const auto measure = [&](std::span<const double> piece) {
    largest = std::max(largest, piece.size());
    total += piece.size();
  };
  resampler.process(in, measure);
  resampler.finish(measure);
  EXPECT_EQ(total, scaled_frames(16384, 1000, 44100));
  EXPECT_LE(largest, soxr_session::output_piece);
}

TEST(StreamingDeathTest, EndsOnInputAfterTheEnd) {
  stream_resampler resampler(48000, 44100);
  const auto ignore = [](std::span<const double>) {};
  resampler.finish(ignore);
  const std::array<double, 1> one{0.0};
  EXPECT_DEATH(resampler.process(one, ignore), "input after the end");
}

// ---- Determinism

struct determinism_case : test::named_case {
  int channels;
  std::uint32_t frames;
  std::vector<test::sound_loop> loops;
  prep_options options;
};

class Determinism : public test::temp_dir_test,
                    public ::testing::WithParamInterface<determinism_case> {};

// The conversion itself, twice over the same file, which is longer than one block, so that the
// dither runs on from block to block.
TEST_P(Determinism, TheSameInputGivesTheSameBytes) {
  const determinism_case& c = GetParam();
  auto samples = make_tone(static_cast<std::size_t>(c.channels) * c.frames, 0.0051, 0.3);
  const auto other = make_tone(samples.size(), 0.21, 0.2);
  std::ranges::transform(samples, other, samples.begin(), std::plus<>{});
  test::write_sound(
      path("in.wav"),
      {.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24, .channels = c.channels, .rate = 48000}, samples,
      c.loops);
  work_buffers buffers;
  for (const char* name : {"first.kvx", "second.kvx"}) {
    EXPECT_TRUE(convert_sound_file(path("in.wav").string(), path(name).string(), c.options, buffers)
                    .warnings.empty());
  }
  const auto first = read_file("first.kvx");
  EXPECT_EQ(read_file("second.kvx"), first);
  const std::uint32_t rate = *c.options.rate;
  const std::uint64_t frames =
      c.loops.empty() ? scaled_frames(c.frames, 48000, rate)
                      : scaled_frames(c.loops[0].start, 48000, rate) +
                            scaled_frames(c.loops[0].end - c.loops[0].start, 48000, rate);
  EXPECT_EQ(first.size(), 256 + frames * *c.options.bits / 8);
}

// Normalised: a streamed conversion then makes two passes.
prep_options normalized_to(std::uint32_t rate, std::uint8_t bits) {
  prep_options options;
  options.rate = rate;
  options.bits = bits;
  options.normalize = true;
  return options;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Determinism,
    ::testing::Values(
        determinism_case{
            {"looped_8bit"}, 2, 10000, {{.start = 3000, .end = 8000}}, normalized_to(22050, 8)},
        determinism_case{{"streamed_16bit"}, 1, 40000, {}, normalized_to(16540, 16)}),
    test::case_name{});

struct searched_input_case : test::named_case {
  int rate;
  std::optional<std::uint32_t> channel;
  bool searched;
};

class SearchedInput : public test::temp_dir_test,
                      public ::testing::WithParamInterface<searched_input_case> {};

// A held tone loops wherever the plan converts it; an input the plan refuses is not searched,
// since its count may be the one it declares and the ends' windows grow with its rate.
TEST_P(SearchedInput, IsOnlyOneThePlanConverts) {
  const searched_input_case& c = GetParam();
  test::write_sound(path("in.wav"), {.rate = c.rate}, make_tone(120000, 0.01, 0.5));
  sound_input in(path("in.wav").string());
  prep_options options;
  options.find_loop = loop_search_request{};
  options.channel = c.channel;
  const std::optional<found_loop> found = find_input_loop(in, in.info(), options);
  EXPECT_EQ(found.has_value(), c.searched);
  EXPECT_EQ(found.has_value(),
            std::holds_alternative<prep_plan>(make_plan(in.info(), options).plan));
}

INSTANTIATE_TEST_SUITE_P(
    Plans, SearchedInput,
    ::testing::Values(
        searched_input_case{{"highest_rate"}, highest_input_rate, std::nullopt, true},
        searched_input_case{{"rate_above"}, highest_input_rate + 1, std::nullopt, false},
        searched_input_case{{"lowest_rate"}, lowest_input_rate, std::nullopt, true},
        searched_input_case{{"rate_below"}, lowest_input_rate - 1, std::nullopt, false},
        searched_input_case{{"no_such_channel"}, 44100, 1, false}),
    test::case_name{});

}  // namespace
}  // namespace rondo
