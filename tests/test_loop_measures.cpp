#include <gtest/gtest.h>

#include "support/case_table.hpp"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "sound/clipping.hpp"
#include "sound/loop_crossfade.hpp"
#include "sound/loop_seam.hpp"
#include "support/signal_measure.hpp"

namespace rondo {
namespace {

using test::db;
using test::rms;

constexpr std::uint32_t rate = 44100;
// Its window, 480 frames, holds whole periods of 120 frames, so that the figure for a sine is
// exact.
constexpr std::uint32_t whole_periods_rate = 48000;

// A sine of exactly `period` frames, each period the same values, so that a loop of whole
// periods repeats the recording sample for sample.
std::vector<double> periodic_sine(std::size_t frames, std::size_t period, double amplitude) {
  std::vector<double> x(frames);
  for (std::size_t n = 0; n < frames; ++n) {
    x[n] = amplitude * std::sin(2.0 * std::numbers::pi * static_cast<double>(n % period) /
                                static_cast<double>(period));
  }
  return x;
}

std::vector<double> noise(std::size_t frames, double amplitude, std::uint32_t seed) {
  std::mt19937 generator(seed);
  std::vector<double> x(frames);
  for (double& v : x) {
    v = amplitude * (static_cast<double>(generator()) / 2147483648.0 - 1.0);
  }
  return x;
}

TEST(SeamWindow, TenMillisecondsBoundedByTheAudioBeforeTheLoopAndTheLoop) {
  EXPECT_EQ(seam_window(44100, 1000, 100000), 441U);
  EXPECT_EQ(seam_window(22050, 1000, 100000), 221U);  // 220.5 rounds up
  EXPECT_EQ(seam_window(48000, 1000, 100000), 480U);
  EXPECT_EQ(seam_window(44100, 100, 100000), 100U);
  EXPECT_EQ(seam_window(44100, 1000, 60), 60U);
  EXPECT_EQ(seam_window(44100, 0, 100000), 0U);
}

TEST(LoopSeam, ALoopOfWholePeriodsIsAtTheFloor) {
  const std::vector<double> x = periodic_sine(20000, 120, 0.5);
  EXPECT_EQ(loop_seam_db(x, 1200, 1200 + 100 * 120 - 1, rate), seam_floor_db);
}

// A sine loop that is `cycles` periods long, plus a fraction f of one: at the wrap the phase
// jumps by 2πf, so the two sides differ by 2·sin(πf) times the tone.
struct cut_case : test::named_case {
  std::size_t extra_frames;  // of a 120-frame period
  double seam_db;
};

class LoopSeamCut : public ::testing::TestWithParam<cut_case> {};

TEST_P(LoopSeamCut, MeasuresThePhaseJump) {
  const cut_case& c = GetParam();
  const std::vector<double> x = periodic_sine(20000, 120, 0.5);
  const std::uint64_t start = 1200;
  const std::uint64_t last = start + 100 * 120 + c.extra_frames - 1;
  const std::optional<double> seam = loop_seam_db(x, start, last, whole_periods_rate);
  ASSERT_TRUE(seam.has_value());
  EXPECT_NEAR(*seam, c.seam_db, 0.1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoopSeamCut,
    ::testing::Values(cut_case{{"half_a_cycle"}, 60, 6.02}, cut_case{{"a_quarter"}, 30, 3.01},
                      cut_case{{"a_sixth_is_0_dB"}, 20, 0.0},
                      cut_case{{"a_twelfth"}, 10, db(2.0 * std::sin(std::numbers::pi / 12))}),
    test::case_name{});

TEST(LoopSeam, ALevelStepAtTheWrapMeasuresAsTheDefinitionSays) {
  // Before the loop and through it the tone has amplitude 1, its last W frames g: the two sides
  // differ by (1 - g)·rms, over a loop rms of sqrt(((L - W) + W g²) / L)·rms.
  const std::size_t period = 120;
  const double g = 0.8;
  std::vector<double> x = periodic_sine(30000, period, 1.0);
  const std::uint64_t start = 2000;
  const std::uint64_t length = 200 * period;
  const std::uint64_t last = start + length - 1;
  const std::uint64_t w = seam_window(whole_periods_rate, start, length);
  for (std::uint64_t n = last - w + 1; n <= last; ++n) {
    x[n] *= g;
  }
  const double tone = rms(std::span(x).subspan(start - w, w));
  const double tail = (1.0 - g) * tone;
  const double loop =
      tone * std::sqrt((static_cast<double>(length - w) + static_cast<double>(w) * g * g) /
                       static_cast<double>(length));
  EXPECT_NEAR(*loop_seam_db(x, start, last, whole_periods_rate), db(tail / loop), 0.01);
}

TEST(LoopSeam, UndefinedFromFrameZeroAndForASilentLoop) {
  const std::vector<double> x = periodic_sine(20000, 120, 0.5);
  EXPECT_EQ(loop_seam_db(x, 0, 12000, rate), std::nullopt);
  std::vector<double> quiet(x);
  std::fill(quiet.begin() + 1000, quiet.end(), 0.0);
  EXPECT_EQ(loop_seam_db(quiet, 2000, 12000, rate), std::nullopt);
  // Silent before it, sounding in it: the figure exists (and is no clean join).
  std::vector<double> late(x);
  std::fill(late.begin(), late.begin() + 2000, 0.0);
  EXPECT_GT(*loop_seam_db(late, 2000, 12000, rate), -1.0);
}

TEST(LoopSeam, AShortStartNarrowsTheWindow) {
  // A loop from frame 50 compares the 50 frames before it with the loop's last 50.
  const std::vector<double> x = periodic_sine(20000, 120, 0.5);
  seam_meter meter(rate, 50, 50 + 120 * 50 - 1);
  EXPECT_EQ(meter.window(), 50U);
  EXPECT_EQ(meter.first_frame(), 0U);
}

TEST(LoopSeam, FedInSmallBlocksItGivesTheWholeFigure) {
  std::vector<double> x = periodic_sine(30000, 97, 0.5);
  const std::vector<double> hiss = noise(x.size(), 0.01, 7);
  for (std::size_t i = 0; i < x.size(); ++i) {
    x[i] += hiss[i];
  }
  const std::uint64_t start = 3000;
  const std::uint64_t last = 25000;
  seam_meter meter(rate, start, last);
  EXPECT_EQ(meter.seam_db(), std::nullopt);  // nothing seen yet
  for (std::uint64_t at = meter.first_frame(); at < x.size(); at += 7) {
    meter.add(std::span(x).subspan(at, std::min<std::size_t>(7, x.size() - at)));
  }
  ASSERT_TRUE(meter.complete());
  EXPECT_NEAR(*meter.seam_db(), *loop_seam_db(x, start, last, rate), 1e-9);
}

// The crossfade: halves that correlate get equal gain, the others equal power.
struct fade_case : test::named_case {
  double phase;  // of the audio before the start against the tail, in radians
  fade_shape shape;
};

class Crossfade : public ::testing::TestWithParam<fade_case> {};

TEST_P(Crossfade, KeepsTheLevelAndEndsOnTheFrameBeforeTheStart) {
  const fade_case& c = GetParam();
  const std::size_t frames = 882;
  std::vector<double> tail = test::make_tone(frames, 0.01, 0.5);
  const std::vector<double> before = test::make_tone(frames, 0.01, 0.5, c.phase);
  const std::vector<double> original = tail;
  EXPECT_EQ(crossfade_into_start(tail, before), c.shape);
  EXPECT_EQ(tail.back(), before.back());
  const double quieter = std::min(rms(original), rms(before));
  EXPECT_GE(db(rms(tail) / quieter), -1.5);
  EXPECT_LE(db(rms(tail) / quieter), 1.5);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Crossfade,
    ::testing::Values(fade_case{{"same_phase"}, 0.0, fade_shape::equal_gain},
                      fade_case{{"60_degrees"}, std::numbers::pi / 3, fade_shape::equal_gain},
                      fade_case{
                          {"80_degrees"}, 80.0 * std::numbers::pi / 180, fade_shape::equal_power},
                      fade_case{{"quarter_cycle"}, std::numbers::pi / 2, fade_shape::equal_power}),
    test::case_name{});

TEST(Crossfade, UncorrelatedNoiseIsFadedWithEqualPower) {
  std::vector<double> tail = noise(2000, 0.5, 1);
  const std::vector<double> before = noise(2000, 0.5, 2);
  EXPECT_LT(std::fabs(halves_correlation(tail, before)), 0.1);
  const double quieter = std::min(rms(tail), rms(before));
  EXPECT_EQ(crossfade_into_start(tail, before), fade_shape::equal_power);
  EXPECT_GE(db(rms(tail) / quieter), -1.5);
}

TEST(Crossfade, MendsACutLoop) {
  // Half a cycle too long: +6 dB. Faded over 2W frames, the window sees only the fade's second
  // half, and the figure drops by about 10.8 dB.
  std::vector<double> x = periodic_sine(30000, 120, 0.5);
  const std::uint64_t start = 3000;
  const std::uint64_t last = start + 150 * 120 + 60 - 1;
  const double cut = *loop_seam_db(x, start, last, rate);
  const std::uint64_t faded = 2 * seam_window(rate, start, last - start + 1);
  crossfade_into_start(std::span(x).subspan(last + 1 - faded, faded),
                       std::span(x).subspan(start - faded, faded));
  EXPECT_EQ(x[last], x[start - 1]);
  EXPECT_LE(*loop_seam_db(x, start, last, rate), cut - 6.0);
}

TEST(Crossfade, FramesAndFit) {
  EXPECT_EQ(crossfade_frames(20, 44100), 882U);
  EXPECT_EQ(crossfade_frames(20, 22050), 441U);
  EXPECT_EQ(crossfade_frames(3, 22050), 66U);    // 66.15
  EXPECT_EQ(crossfade_frames(10, 44150), 442U);  // 441.5 rounds up
  EXPECT_EQ(fitting_crossfade(882, 5000, 10000), 882U);
  EXPECT_EQ(fitting_crossfade(882, 300, 10000), 300U);
  EXPECT_EQ(fitting_crossfade(882, 5000, 500), 500U);
}

TEST(ClipMeter, CountsWhatLiesBeyondFullScaleAndThePeak) {
  clip_meter meter;
  EXPECT_EQ(meter.peak_dbfs(), std::nullopt);
  const std::vector<double> first{0.5, -1.0, 1.0, 1.0000001};
  const std::vector<double> second{-1.25, 0.0, 1.1};
  meter.add(first);
  meter.add(second);
  EXPECT_EQ(meter.clipped(), 3U);
  EXPECT_DOUBLE_EQ(meter.peak(), 1.25);
  EXPECT_NEAR(*meter.peak_dbfs(), 1.94, 0.01);
}

}  // namespace
}  // namespace rondo
