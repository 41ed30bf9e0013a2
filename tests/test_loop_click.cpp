#include <gtest/gtest.h>

#include "support/case_table.hpp"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

#include "sound/loop_click.hpp"
#include "sound/loop_seam.hpp"
#include "support/signal_measure.hpp"

namespace rondo {
namespace {

constexpr std::uint32_t rate = 44100;
constexpr double amplitude = 12000.0;  // in 16-bit levels

// A level of ±1 from a fixed sequence, as dither leaves on a quantised tone.
std::int16_t dither_at(std::size_t n) {
  return static_cast<std::int16_t>(static_cast<int>((n * 2654435761U) >> 30 & 3U) % 3 - 1);
}

std::int16_t level_of(double value, std::size_t n) {
  return static_cast<std::int16_t>(std::lround(value) + dither_at(n));
}

std::vector<double> as_samples(std::span<const std::int16_t> levels) {
  std::vector<double> samples(levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    samples[i] = levels[i] / 32768.0;
  }
  return samples;
}

// A sine of exactly 100 frames, so that a loop of whole periods continues as it was recorded.
std::vector<std::int16_t> periodic_sine(std::size_t frames) {
  std::vector<std::int16_t> x(frames);
  for (std::size_t n = 0; n < frames; ++n) {
    x[n] = level_of(
        amplitude * std::sin(2.0 * std::numbers::pi * static_cast<double>(n % 100) / 100.0), n);
  }
  return x;
}

using test::vibrato_frames;
using test::vibrato_onset;

std::vector<std::int16_t> vibrato(std::size_t frames) {
  const std::vector<double> note = test::held_vibrato(frames, amplitude);
  std::vector<std::int16_t> x(frames);
  for (std::size_t n = 0; n < frames; ++n) {
    x[n] = level_of(note[n], n);
  }
  return x;
}

struct click_case : test::named_case {
  std::vector<std::int16_t> (*signal)(std::size_t);
  std::uint64_t start;
  std::uint64_t length;
  int step;  // levels added to the loop's last frame: a click
  bool clicks;
};

class LoopClick : public ::testing::TestWithParam<click_case> {};

// A click is a figure over +6 dB; a loop that plays on smoothly stays at or below 0 dB.
TEST_P(LoopClick, FindsTheStepAtTheWrap) {
  const click_case& c = GetParam();
  std::vector<std::int16_t> x = c.signal(30000);
  const std::uint64_t last = c.start + c.length - 1;
  x[last] = static_cast<std::int16_t>(x[last] + c.step);
  const std::optional<double> figure = loop_click_db(x, c.start, last);
  ASSERT_TRUE(figure.has_value());
  RecordProperty("click_db", test::figure(*figure));
  if (c.clicks) {
    EXPECT_GT(*figure, 6.0);
  } else {
    EXPECT_LE(*figure, 0.0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoopClick,
    ::testing::Values(
        click_case{{"whole_periods"}, periodic_sine, 1000, 200 * 100, 0, false},
        click_case{{"whole_periods_and_a_step"}, periodic_sine, 1000, 200 * 100, 150, true},
        click_case{{"cut_a_third_into_a_period"}, periodic_sine, 1000, 200 * 100 + 33, 0, true},
        click_case{{"vibrato"}, vibrato, vibrato_onset, 3 * vibrato_frames, 0, false},
        click_case{{"vibrato_and_a_step"}, vibrato, vibrato_onset, 3 * vibrato_frames, 150, true}),
    test::case_name{});

// The case the seam figure gets wrong: the vibrato loop's two sides are unlike over 10 ms, and
// the seam reads worse than -12 dB, while nothing steps at the wrap.
TEST(LoopClick, AVibratoLoopThatTheSeamCallsRoughIsSmooth) {
  const std::vector<std::int16_t> x = vibrato(30000);
  const std::uint64_t last = vibrato_onset + 3 * vibrato_frames - 1;
  const std::optional<double> seam = loop_seam_db(as_samples(x), vibrato_onset, last, rate);
  ASSERT_TRUE(seam.has_value());
  EXPECT_GT(*seam, -12.0);
  EXPECT_LE(*loop_click_db(x, vibrato_onset, last), 0.0);
}

// x is silent but for a few bends: a level of 30 at the loop's second frame (|d| of 60 and 30
// inside, 30 at the wrap) and one of 10 in the middle (|d| of 10, 20 and 10). Of the 2000 values
// inside, the 99.9th percentile by nearest rank is the 1998th smallest: 20, the third largest.
TEST(LoopClick, ThePercentileIsTheNearestRank) {
  std::vector<std::int16_t> x(3000, 0);
  const std::uint64_t start = 500;
  const std::uint64_t last = start + 2002 - 1;
  x[start + 1] = 30;
  x[start + 1000] = 10;
  EXPECT_NEAR(*loop_click_db(x, start, last), test::db(30.0 / 20.0), 1e-9);
}

// A straight ramp does not bend inside the loop; at the wrap it falls from L - 1 to 0, |d| = L.
// The percentile of 0 counts as one level step.
TEST(LoopClick, APercentileOfZeroCountsAsOneLevel) {
  std::vector<std::int16_t> x(200);
  for (std::size_t n = 0; n < x.size(); ++n) {
    x[n] = static_cast<std::int16_t>(n >= 50 ? n - 50 : 0);
  }
  EXPECT_NEAR(*loop_click_db(x, 50, 149), test::db(100.0), 1e-9);
  // Nothing bends at the wrap either: a wrap that does not move at all is the floor.
  std::vector<std::int16_t> bent(200, 0);
  bent[120] = 7;
  EXPECT_EQ(loop_click_db(bent, 50, 149), seam_floor_db);
}

TEST(LoopClick, UndefinedForALoopUnderEightFramesAndForOneThatNeverBends) {
  const std::vector<std::int16_t> x = periodic_sine(3000);
  EXPECT_EQ(loop_click_db(x, 1000, 1006), std::nullopt);
  EXPECT_TRUE(loop_click_db(x, 1000, 1007).has_value());
  const std::vector<std::int16_t> silent(3000, 0);
  EXPECT_EQ(loop_click_db(silent, 1000, 2999), std::nullopt);
  const std::vector<std::int16_t> constant(3000, -1200);
  EXPECT_EQ(loop_click_db(constant, 1000, 2999), std::nullopt);
}

TEST(LoopClick, FedInSmallBlocksWithTheFramesBeforeItItGivesTheWholeFigure) {
  std::vector<std::int16_t> x = vibrato(30000);
  x[20000] = static_cast<std::int16_t>(x[20000] + 90);
  const std::uint64_t last = vibrato_onset + 3 * vibrato_frames - 1;
  click_meter meter(vibrato_onset, last);
  EXPECT_EQ(meter.click_db(), std::nullopt);  // nothing seen yet
  for (std::size_t at = 0; at < x.size(); at += 7) {
    meter.add_at(at, std::span(x).subspan(at, std::min<std::size_t>(7, x.size() - at)));
  }
  ASSERT_TRUE(meter.complete());
  EXPECT_EQ(meter.click_db(), loop_click_db(x, vibrato_onset, last));
}

}  // namespace
}  // namespace rondo
