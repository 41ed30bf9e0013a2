// kvxprep's loop tools run as a user runs them: --find-loop, --crossfade, a loop end, and the
// warnings about a rough seam and clipped samples.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "sound/loop_seam.hpp"
#include "support/kvxprep_runs.hpp"
#include "support/sound_files.hpp"

namespace rondo {
namespace {

using test::utf8;

constexpr std::uint32_t rate = 44100;

// A note: 50 ms of attack, then a tone of exactly 100 frames a period with a little noise.
std::vector<double> held_note(std::size_t frames, double hiss = 0.0005) {
  std::mt19937 generator(5);
  std::vector<double> x(frames);
  for (std::size_t n = 0; n < frames; ++n) {
    const double phase = 2 * std::numbers::pi * static_cast<double>(n % 100) / 100.0;
    const double rise = std::min(1.0, static_cast<double>(n) / (rate / 20.0));
    const double random = static_cast<double>(generator()) / 2147483648.0 - 1.0;
    x[n] = 0.5 * rise * (std::sin(phase) + 0.3 * std::sin(3 * phase)) + hiss * random;
  }
  return x;
}

class KvxprepLoops : public test::kvxprep_test {
 protected:
  void write_note(const std::string& name, const std::vector<double>& x,
                  const std::vector<test::sound_loop>& loops = {}) const {
    test::write_sound(path(name), {}, x, loops);
  }

  test::kvx_contents output(const std::string& name) const {
    return test::decode_kvx(read_file(name)).value();
  }
};

TEST_F(KvxprepLoops, FindLoopGivesALoopOfWholePeriodsAndSaysWhere) {
  write_note("note.wav", held_note(rate));
  const test::program_result run = kvxprep({"--find-loop", "note.wav"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const test::kvx_contents kvx = output("note.kvx");
  EXPECT_EQ(kvx.loop_mode, 0xFF);
  const std::uint64_t length = kvx.sample_count - kvx.loop_address;
  EXPECT_EQ(length % 100, 0U);
  EXPECT_GE(length, rate / 10);
  EXPECT_GE(kvx.loop_address, rate / 20);  // after the attack
  EXPECT_EQ(run.err, utf8(u8"ファイル[note.wav]のループ: ") + std::to_string(kvx.loop_address) +
                         utf8(u8"から") + std::to_string(kvx.sample_count - 1) +
                         run.err.substr(run.err.find(' ', run.err.rfind(utf8(u8"から")))));
  EXPECT_NE(run.err.find(utf8(u8" (つなぎ目 -")), std::string::npos);
  EXPECT_EQ(kvxprep({"-q", "--find-loop", "note.wav", "-o", "quiet.kvx"}).err, "");
}

TEST_F(KvxprepLoops, FindLoopReplacesTheInputsLoopAndFindsNoneInTooShortASustain) {
  write_note("note.wav", held_note(rate), {{SF_LOOP_FORWARD, 3000, 3050}});
  ASSERT_EQ(kvxprep({"-q", "--find-loop", "note.wav"}).exit_status, 0);
  EXPECT_GE(output("note.kvx").sample_count - output("note.kvx").loop_address, rate / 10);
  write_note("hit.wav", held_note(rate / 10));
  const test::program_result run = kvxprep({"--find-loop", "hit.wav"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err, utf8(u8"ファイル[hit.wav]には、ループにできる持続部分が見つかりません。"
                          u8"ループなしで変換します。\n"));
  EXPECT_EQ(output("hit.kvx").loop_mode, 0x01);
}

TEST_F(KvxprepLoops, FindLoopInARange) {
  write_note("note.wav", held_note(rate));
  ASSERT_EQ(kvxprep({"-q", "--find-loop=10000:20000", "note.wav"}).exit_status, 0);
  const test::kvx_contents kvx = output("note.kvx");
  EXPECT_GE(kvx.loop_address, 10000U);
  EXPECT_LE(kvx.sample_count - 1, 20000U);
}

TEST_F(KvxprepLoops, ALoopEndEndsTheBodyThere) {
  write_note("note.wav", held_note(rate));
  ASSERT_EQ(kvxprep({"-q", "-l", "10000:20099", "note.wav"}).exit_status, 0);
  EXPECT_EQ(output("note.kvx").loop_address, 10000U);
  EXPECT_EQ(output("note.kvx").sample_count, 20100U);
  const test::program_result before = kvxprep({"-l", "10000:10000", "note.wav"});
  EXPECT_EQ(before.exit_status, 1);
  EXPECT_EQ(before.err, utf8(u8"ファイル[note.wav]のループ終端10000は、ループ開始10000より後ろで"
                             u8"最後のフレーム44099までにしてください。\n"));
  EXPECT_EQ(kvxprep({"-l", "10000:44100", "note.wav"}).exit_status, 1);
}

TEST_F(KvxprepLoops, OptionsThatNameAnotherLoopAreUsageErrors) {
  write_note("note.wav", held_note(rate));
  const test::program_result with_loop = kvxprep({"--find-loop", "-l", "100", "note.wav"});
  EXPECT_EQ(with_loop.exit_status, 3);
  EXPECT_TRUE(
      with_loop.err.starts_with(utf8(u8"オプション[--find-loop]と[--loop]は同時に使えません。")));
  EXPECT_EQ(kvxprep({"--find-loop", "--keep-tail", "note.wav"}).exit_status, 3);
  EXPECT_EQ(kvxprep({"-l", "100:2000", "--keep-tail", "note.wav"}).exit_status, 3);
  EXPECT_EQ(kvxprep({"--crossfade", "0", "note.wav"}).exit_status, 3);
  EXPECT_EQ(kvxprep({"--find-loop=200:100", "note.wav"}).exit_status, 3);
  EXPECT_EQ(files(), std::vector<std::string>{"note.wav"});
}

TEST_F(KvxprepLoops, ACrossfadeMendsTheWrapAndChangesOnlyTheFadedFrames) {
  // An eighth of a period too long: a click at the wrap (about -1 dB), and a warning about it.
  // The halves still correlate, and faded over 2W frames with equal gain the figure drops by
  // about 10.8 dB.
  const std::vector<double> x = held_note(rate, 0.0);
  const std::uint32_t start = 10000;
  const std::uint32_t last = start + 300 * 100 + 12 - 1;
  write_note("note.wav", x, {{SF_LOOP_FORWARD, start, last + 1}});
  const test::program_result plain = kvxprep({"-o", "plain.kvx", "note.wav"});
  EXPECT_NE(plain.err.find(utf8(u8"]のループのつなぎ目は")), std::string::npos) << plain.err;
  const test::program_result faded = kvxprep({"--crossfade", "20", "-o", "faded.kvx", "note.wav"});
  ASSERT_EQ(faded.exit_status, 0) << faded.err;
  EXPECT_EQ(faded.err, "");
  const std::vector<double> before = output("plain.kvx").samples;
  const std::vector<double> after = output("faded.kvx").samples;
  ASSERT_EQ(before.size(), after.size());
  const std::size_t fade = 882;  // 20 ms
  for (std::size_t i = 0; i + fade < after.size(); ++i) {
    ASSERT_EQ(after[i], before[i]) << i;
  }
  EXPECT_NE(after[last - fade / 2], before[last - fade / 2]);
  // The loop's last frame is the frame before its start, within the dither.
  EXPECT_NEAR(after[last], after[start - 1], 2.0 / 32768);
  const double cut = *loop_seam_db(before, start, last, rate);
  const double mended = *loop_seam_db(after, start, last, rate);
  EXPECT_GT(cut, -3.0);
  EXPECT_LE(mended, cut - 6.0);
}

TEST_F(KvxprepLoops, ACrossfadeThatDoesNotFitIsShortenedAndOneWithoutALoopDoesNothing) {
  const std::vector<double> x = held_note(rate / 2);
  write_note("early.wav", x, {{SF_LOOP_FORWARD, 300, 20000}});
  const test::program_result early = kvxprep({"--crossfade", "20", "early.wav"});
  EXPECT_EQ(early.exit_status, 0);
  EXPECT_TRUE(early.err.starts_with(
      utf8(u8"ファイル[early.wav]"
           u8"のクロスフェードは882フレームに入りきらないため、300フレームにしました。\n")))
      << early.err;
  write_note("plain.wav", x);
  const test::program_result plain = kvxprep({"--crossfade", "20", "plain.wav"});
  EXPECT_EQ(plain.exit_status, 0);
  EXPECT_EQ(plain.err,
            utf8(u8"ファイル[plain.wav]にはループがないため、クロスフェードしません。\n"));
}

TEST_F(KvxprepLoops, ClippedSamplesAreCountedAndNormalizeAvoidsThem) {
  // Floating-point samples beyond full scale: three of them, the highest at 1.25 (+1.9 dBFS).
  std::vector<double> x = held_note(rate / 2);
  x[1000] = 1.25;
  x[2000] = -1.1;
  x[3000] = 1.01;
  test::write_sound(path("hot.wav"), {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 44100}, x);
  const test::program_result hot = kvxprep({"hot.wav"});
  EXPECT_EQ(hot.exit_status, 0);
  EXPECT_EQ(hot.err, utf8(u8"ファイル[hot.wav]は変換で3個のサンプルがクリップしました "
                          u8"(ピーク +1.9 dBFS)。--normalizeで避けられます。\n"));
  EXPECT_EQ(kvxprep({"--normalize", "-o", "n.kvx", "hot.wav"}).err, "");
  EXPECT_EQ(kvxprep({"-q", "-o", "q.kvx", "hot.wav"}).err, "");
}

}  // namespace
}  // namespace rondo
