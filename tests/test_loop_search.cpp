#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "sound/level_crossings.hpp"
#include "sound/loop_click.hpp"
#include "sound/loop_seam.hpp"
#include "sound/loop_search.hpp"
#include "support/case_table.hpp"

namespace rondo {
namespace {

// The search's reader over a signal the test holds whole: past its end, nothing.
frame_reader reader_over(std::span<const double> signal) {
  return [signal](std::uint64_t first, std::span<double> out) {
    const std::size_t at = std::min<std::size_t>(signal.size(), first);
    const auto from = signal.subspan(at, std::min(out.size(), signal.size() - at));
    std::copy(from.begin(), from.end(), out.begin());
    return from.size();
  };
}

constexpr std::uint32_t rate = 44100;

// A note: a 50 ms attack, then a tone of `period` frames with two overtones held at one level,
// plus a little noise; each period has the same values.
std::vector<double> held_note(std::size_t frames, std::size_t period, double hiss,
                              double decay_db_per_second = 0.0) {
  std::mt19937 generator(11);
  std::vector<double> x(frames);
  const std::size_t attack = rate / 20;
  for (std::size_t n = 0; n < frames; ++n) {
    const double phase =
        2.0 * std::numbers::pi * static_cast<double>(n % period) / static_cast<double>(period);
    const double tone =
        std::sin(phase) + 0.4 * std::sin(2 * phase + 1.0) + 0.2 * std::sin(3 * phase + 2.0);
    const double rise = n < attack ? static_cast<double>(n) / static_cast<double>(attack) : 1.0;
    const double fall = std::pow(10.0, -decay_db_per_second * static_cast<double>(n) / rate / 20.0);
    const double random = static_cast<double>(generator()) / 2147483648.0 - 1.0;
    x[n] = 0.4 * rise * fall * tone + hiss * random;
  }
  return x;
}

std::uint64_t length(const found_loop& loop) {
  return loop.last - loop.start + 1;
}

TEST(FindLoop, AHeldToneLoopsOverWholePeriodsAtItsFloorAndAsLongAsItCan) {
  const std::vector<double> x = held_note(3 * rate, 200, 0.0);
  const std::optional<found_loop> loop = find_loop(x.size(), rate, reader_over(x));
  ASSERT_TRUE(loop.has_value());
  EXPECT_EQ(length(*loop) % 200, 0U);
  EXPECT_EQ(loop->seam_db, seam_floor_db);
  EXPECT_GE(loop->start, rate / 20);  // after the attack
  // The sustain runs from the attack to the end; the longest clean loop spans most of it.
  EXPECT_GE(length(*loop), 2 * rate);
  EXPECT_EQ(loop->seam_db, *loop_seam_db(x, loop->start, loop->last, rate));
}

TEST(FindLoop, WithNoiseTheSeamIsTheNoiseFloorAndTheSameEveryRun) {
  const std::vector<double> x = held_note(2 * rate, 173, 0.002);
  const std::optional<found_loop> loop = find_loop(x.size(), rate, reader_over(x));
  ASSERT_TRUE(loop.has_value());
  // Two independent noises of rms 0.002/√3 differ by √2 times that, over a tone of about 0.31
  // rms: -45 dB. A loop that misses by a frame is far worse (-10 dB).
  EXPECT_LT(loop->seam_db, -40.0);
  EXPECT_EQ(length(*loop) % 173, 0U);
  // Every loop of whole periods is at about that floor, a little above or below: the longest
  // within 1 dB of the best spans nearly the whole sustain, the best alone would not.
  EXPECT_GE(length(*loop), 2 * rate * 9 / 10);
  EXPECT_GE(length(*loop), shortest_found_loop(rate));
  EXPECT_EQ(find_loop(x.size(), rate, reader_over(x)), loop);
}

TEST(FindLoop, ADecayingNoteGetsALoopWhoseLevelsMeet) {
  // 3 dB per second: a loop of 100 ms steps by 0.3 dB at the wrap (-29 dB), one of 2 s by 6 dB
  // (-6 dB). The longest within 1 dB of the best is a short one.
  const std::vector<double> x = held_note(3 * rate, 150, 0.0002, 3.0);
  const std::optional<found_loop> loop = find_loop(x.size(), rate, reader_over(x));
  ASSERT_TRUE(loop.has_value());
  EXPECT_LT(loop->seam_db, -27.0);
  EXPECT_GE(length(*loop), shortest_found_loop(rate));
  EXPECT_LE(length(*loop), rate / 4);
}

TEST(FindLoop, ARangeBoundsBothEnds) {
  const std::vector<double> x = held_note(3 * rate, 200, 0.0);
  const frame_range range{20000, 70000};
  const std::optional<found_loop> loop = find_loop(x.size(), rate, reader_over(x), range);
  ASSERT_TRUE(loop.has_value());
  EXPECT_GE(loop->start, range.from);
  EXPECT_LE(loop->last, range.to);
  EXPECT_GE(length(*loop), 40000U);
}

TEST(FindLoop, NothingInSilenceOrTooShortASustain) {
  const std::vector<double> silence(rate, 0.0);
  EXPECT_EQ(find_loop(silence.size(), rate, reader_over(silence)), std::nullopt);
  // 50 ms of attack and 40 ms held: no room for 100 ms after the attack.
  const std::vector<double> short_note = held_note(rate * 9 / 100, 200, 0.0);
  EXPECT_EQ(find_loop(short_note.size(), rate, reader_over(short_note)), std::nullopt);
  const std::vector<double> x = held_note(rate, 200, 0.0);
  EXPECT_EQ(find_loop(x.size(), rate, reader_over(x), frame_range{10000, 14000}), std::nullopt);
}

TEST(FindLoop, TheLoopChosenHasNoBetterNeighbour) {
  // A period of 283.12... frames, which no loop of a whole number of frames holds exactly, and a
  // little noise. The ends the search spreads lie about 150 frames apart, so the pair they give
  // is only near the best one; moved a few frames either way, neither end gives a lower seam.
  const std::size_t frames = 2 * rate;
  std::mt19937 generator(3);
  std::vector<double> x(frames);
  for (std::size_t n = 0; n < frames; ++n) {
    const double phase = 2.0 * std::numbers::pi * static_cast<double>(n) / 283.1234567;
    const double rise = std::min(1.0, static_cast<double>(n) / (rate / 20.0));
    const double random = static_cast<double>(generator()) / 2147483648.0 - 1.0;
    x[n] = 0.4 * rise * (std::sin(phase) + 0.3 * std::sin(3 * phase + 1.0)) + 0.001 * random;
  }
  const std::optional<found_loop> loop = find_loop(x.size(), rate, reader_over(x));
  ASSERT_TRUE(loop.has_value());
  const std::uint64_t reach = 8;
  for (std::uint64_t start = loop->start - reach; start <= loop->start + reach; ++start) {
    for (std::uint64_t last = loop->last - reach;
         last <= std::min<std::uint64_t>(loop->last + reach, frames - 1); ++last) {
      ASSERT_GE(*loop_seam_db(x, start, last, rate), loop->seam_db - 1e-9)
          << start << " to " << last << " against " << loop->start << " to " << loop->last;
    }
  }
}

TEST(FindLoop, ALoopStartsOnlyOnceTheLevelCameWithin6dBOfItsPeak) {
  // A note that swells: 300 ms at -10.5 dB, 300 ms at its peak, then held at -10.5 dB. The
  // quiet start loops as cleanly as the end, and a loop from there would be the longest; but it
  // is still the attack, and the loop starts after it, as the level over 100 ms shows it (which
  // rises up to 50 ms before the swell).
  const std::vector<double> tone = held_note(3 * rate, 200, 0.0);
  std::vector<double> x(tone.size());
  const std::size_t swell = rate * 3 / 10;
  for (std::size_t n = 0; n < x.size(); ++n) {
    x[n] = tone[n] * (n >= swell && n < 2 * swell ? 1.0 : 0.3);
  }
  const std::optional<found_loop> loop = find_loop(x.size(), rate, reader_over(x));
  ASSERT_TRUE(loop.has_value());
  EXPECT_GE(loop->start, swell - rate / 20);
  EXPECT_EQ(length(*loop) % 200, 0U);
}

TEST(FindLoop, ReadsInBlocksAndOnlyWhatTheSignalHolds) {
  const std::vector<double> x = held_note(20 * rate, 200, 0.001);
  std::size_t largest = 0;
  std::uint64_t frames_read = 0;
  const frame_reader plain = reader_over(x);
  const frame_reader counting = [&](std::uint64_t first, std::span<double> out) {
    EXPECT_LE(first + out.size(), x.size());
    largest = std::max(largest, out.size());
    frames_read += out.size();
    return plain(first, out);
  };
  ASSERT_TRUE(find_loop(x.size(), rate, counting).has_value());
  // A block, the window before its first start and the frame before that.
  EXPECT_LE(largest, 65536U + 441U + 1U);
  // The envelope pass, two over the starts and one for the figure: a few times the signal.
  EXPECT_LE(frames_read, 5 * x.size());
}

struct declared_count_case : test::named_case {
  std::vector<double> signal;
  std::optional<frame_range> range;
};

class FindLoopCount : public ::testing::TestWithParam<declared_count_case> {};

// A count far beyond the signal (a header may declare 2^36 frames and hold a few hundred) is
// read up to where the signal ends: the search reads what it would for the true count, and one
// block past the end, and finds the same loop.
TEST_P(FindLoopCount, BeyondTheSignalReadsOnlyWhatItHolds) {
  const declared_count_case& c = GetParam();
  const std::span<const double> x = c.signal;
  const frame_reader plain = reader_over(x);
  struct reads {
    std::uint64_t frames = 0;
    std::uint64_t past_end = 0;  // asked for beyond the signal
  };
  const auto counting = [&](reads& seen) -> frame_reader {
    return [&](std::uint64_t first, std::span<double> out) {
      seen.frames += out.size();
      seen.past_end += first + out.size() - std::min<std::uint64_t>(first + out.size(), x.size());
      return plain(first, out);
    };
  };
  reads truly;
  reads declared;
  const std::optional<found_loop> loop = find_loop(x.size(), rate, counting(truly), c.range);
  EXPECT_EQ(find_loop(std::uint64_t{1} << 30U, rate, counting(declared), c.range), loop);
  EXPECT_EQ(truly.past_end, 0U);
  EXPECT_LE(declared.past_end, 65536U);
  EXPECT_LE(declared.frames, truly.frames + 65536U);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, FindLoopCount,
    ::testing::Values(declared_count_case{{"held_tone"}, held_note(rate, 200, 0.0), std::nullopt},
                      declared_count_case{{"range_past_the_end"},
                                          held_note(rate, 200, 0.0),
                                          frame_range{20000, std::uint64_t{1} << 35U}},
                      declared_count_case{
                          {"a_few_hundred_frames"}, held_note(300, 50, 0.0), std::nullopt},
                      declared_count_case{{"silence"}, std::vector<double>(rate), std::nullopt},
                      declared_count_case{{"nothing"}, {}, std::nullopt}),
    test::case_name{});

// The levels of frames spread over the last 30% of a signal, each rising or falling as the audio
// goes into it, as the search takes its ends' levels.
level_crossings levels_of_ends(std::span<const double> x) {
  level_crossings levels;
  const std::size_t lowest = x.size() - x.size() * 3 / 10;
  for (std::size_t i = 0; i < 256; ++i) {
    const std::size_t at = lowest + (x.size() - 1 - lowest) * i / 255;
    levels.add(x[at], x[at] >= x[at - 1], i);
  }
  levels.sort();
  return levels;
}

struct crossing_case {
  std::string name;
  std::vector<double> signal;
};

TEST(LevelCrossings, TheWalkFromFrameToFrameCrossesWhatTheSearchFinds) {
  std::mt19937 generator(5);
  std::vector<double> noise(rate);
  for (double& value : noise) {
    value = static_cast<double>(generator()) / 2147483648.0 - 1.0;
  }
  // Repeated levels, a held value and levels past full scale, a frame that is not a number.
  std::vector<double> steps(rate);
  for (std::size_t n = 0; n < steps.size(); ++n) {
    steps[n] = static_cast<double>(static_cast<int>(generator() % 9) - 4) / 4.0;
  }
  steps[1000] = std::numeric_limits<double>::quiet_NaN();
  steps[2000] = std::numeric_limits<double>::infinity();
  steps[2001] = -std::numeric_limits<double>::infinity();
  const std::vector<crossing_case> cases{
      {"held tone", held_note(rate, 200, 0.0)},
      {"tone with noise", held_note(rate, 173, 0.002)},
      {"decaying note", held_note(2 * rate, 150, 0.0002, 3.0)},
      {"noise", noise},
      {"steps", steps},
  };
  for (const crossing_case& c : cases) {
    const level_crossings levels = levels_of_ends(c.signal);
    level_crossings::walker walk(levels);
    EXPECT_TRUE(walk.step(c.signal[0]).empty()) << c.name;
    std::size_t crossings = 0;
    for (std::size_t n = 1; n < c.signal.size(); ++n) {
      const level_crossings::crossing walked = walk.step(c.signal[n]);
      const level_crossings::crossing searched = levels.crossed(c.signal[n - 1], c.signal[n]);
      ASSERT_TRUE(std::ranges::equal(walked, searched)) << c.name << " at frame " << n;
      crossings += walked.size();
    }
    EXPECT_GT(crossings, c.signal.size() / 10) << c.name;
  }
}

}  // namespace
}  // namespace rondo

namespace rondo {
namespace {

// The step at the wrap of a loop of the signal, on the levels of 16 bits it rounds to, as the
// search measures it.
std::optional<double> rounded_click_db(std::span<const double> x, const found_loop& loop) {
  std::vector<std::int16_t> levels(x.size());
  std::ranges::transform(x, levels.begin(), [](double v) {
    return static_cast<std::int16_t>(std::clamp(std::round(v * 32768.0), -32768.0, 32767.0));
  });
  return loop_click_db(levels, loop.start, loop.last);
}

// A spike on the second frame of the loop a held note gives: a wrap there steps, though its seam
// (which compares the frames before the start with the loop's last ones) does not change. The
// search gives another loop, whose wrap is clean.
TEST(FindLoop, GivesNoLoopThatClicksWhereOneDoesNot) {
  std::vector<double> x = held_note(2 * rate, 200, 0.0005);
  const std::optional<found_loop> clean = find_loop(x.size(), rate, reader_over(x));
  ASSERT_TRUE(clean.has_value());
  ASSERT_LE(rounded_click_db(x, *clean).value_or(0.0), clean_click_db);
  x[clean->start + 1] += 0.2;
  const std::optional<found_loop> loop = find_loop(x.size(), rate, reader_over(x));
  ASSERT_TRUE(loop.has_value());
  EXPECT_NE(loop->start, clean->start);
  const std::optional<double> click = rounded_click_db(x, *loop);
  ASSERT_TRUE(click.has_value());
  EXPECT_LE(*click, clean_click_db);
  EXPECT_LT(loop->seam_db, -30.0);
  // The loop the spike spoiled clicks.
  EXPECT_GT(*rounded_click_db(x, *clean), 6.0);
}

}  // namespace
}  // namespace rondo
