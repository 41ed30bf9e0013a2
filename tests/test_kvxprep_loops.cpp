// kvxprep's loop tools run as a user runs them: --find-loop, --crossfade, a loop end, and the
// warnings about a rough seam, a step that clicks, clipped samples and samples that are not finite.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "sound/dither.hpp"
#include "sound/loop_click.hpp"
#include "sound/loop_seam.hpp"
#include "sound/mono_signal.hpp"
#include "support/case_table.hpp"
#include "support/kvxprep_runs.hpp"
#include "support/signal_measure.hpp"
#include "support/sound_files.hpp"

namespace rondo {
namespace {

using test::utf8;

// Makes notes whose period is known to be 100 frames, writes them as sound files, runs kvxprep on
// them and checks the exit status, the messages and the decoded output. The known period lets a
// loop be judged by arithmetic instead of by ear. Times are turned into frames with this rate: a
// tenth of it is 4410 frames or 100 ms, a twentieth is 2205 frames or 50 ms.
constexpr std::uint32_t rate = 44100;

// A note: 50 ms of attack, then a tone of exactly 100 frames a period with a little noise.
std::vector<double> held_note(std::size_t frames, double hiss = 0.0005) {
  // The seed is fixed and the generator's sequence is laid down by the C++ standard, so each run
  // gets the same noise.
  std::mt19937 generator(5);
  std::vector<double> x(frames);
  for (std::size_t n = 0; n < frames; ++n) {
    // The remainder is taken before the multiplication, so frame n and frame n + 100 get the very
    // same phase and no rounding error builds up along the note.
    const double phase = 2 * std::numbers::pi * static_cast<double>(n % 100) / 100.0;
    const double rise = std::min(1.0, static_cast<double>(n) / (rate / 20.0));
    // The generator gives 0 to 2^32 - 1; divided by 2^31 and less 1 that is a value from -1 up to
    // just under 1.
    const double random = static_cast<double>(generator()) / 2147483648.0 - 1.0;
    // The third harmonic also fits the 100 frames a whole number of times, so the sum keeps the
    // period. The tone stays within 0.65 of full scale.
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
    // An output that cannot be decoded ends the test here with the exception value() throws.
    return test::decode_kvx(read_file(name)).value();
  }

  // The levels of a 16-bit output, as kvxinfo reads them.
  static std::vector<std::int16_t> levels_of(const test::kvx_contents& kvx) {
    const double full_scale = kvx.is_16bit ? 32768.0 : 128.0;
    std::vector<std::int16_t> levels;
    for (const double sample : kvx.samples) {
      levels.push_back(static_cast<std::int16_t>(std::lround(sample * full_scale)));
    }
    return levels;
  }
};

TEST_F(KvxprepLoops, FindLoopGivesALoopOfWholePeriodsAndSaysWhere) {
  write_note("note.wav", held_note(rate));
  const test::program_result run = kvxprep({"--find-loop", "note.wav"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const test::kvx_contents kvx = output("note.kvx");
  EXPECT_EQ(kvx.loop_mode, 0xFF);
  // The body is cut at the loop's last frame, so everything from the loop's start to the last
  // sample is the loop.
  const std::uint64_t length = kvx.sample_count - kvx.loop_address;
  EXPECT_EQ(length % 100, 0U);
  EXPECT_GE(length, rate / 10);
  EXPECT_GE(kvx.loop_address, rate / 20);  // after the attack
  // The start of the message is built from the decoded file, which ties the frames it names to
  // those written. The rest, from the space behind the last frame, is copied from the message
  // itself and so is not compared here.
  EXPECT_EQ(run.err, utf8(u8"ファイル[note.wav]のループ: ") + std::to_string(kvx.loop_address) +
                         utf8(u8"から") + std::to_string(kvx.sample_count - 1) +
                         run.err.substr(run.err.find(' ', run.err.rfind(utf8(u8"から")))));
  EXPECT_NE(run.err.find(utf8(u8" (つなぎ目 -")), std::string::npos);
  EXPECT_EQ(kvxprep({"-q", "--find-loop", "note.wav", "-o", "quiet.kvx"}).err, "");
}

TEST_F(KvxprepLoops, FindLoopReplacesTheInputsLoopAndFindsNoneInTooShortASustain) {
  // The stored loop is 50 frames, half a period. A result of at least 4410 frames can therefore
  // only come from the search.
  write_note("note.wav", held_note(rate), {{SF_LOOP_FORWARD, 3000, 3050}});
  ASSERT_EQ(kvxprep({"-q", "--find-loop", "note.wav"}).exit_status, 0);
  EXPECT_GE(output("note.kvx").sample_count - output("note.kvx").loop_address, rate / 10);
  // Of these 4410 frames the attack takes 2205, which leaves too little sustain. That is a warning
  // and not a failure: the file is still converted, without a loop.
  write_note("hit.wav", held_note(rate / 10));
  const test::program_result run = kvxprep({"--find-loop", "hit.wav"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err, utf8(u8"ファイル[hit.wav]には、ループにできる持続部分が見つかりません。"
                          u8"ループなしで変換します。\n"));
  EXPECT_EQ(output("hit.kvx").loop_mode, 0x01);
}

TEST_F(KvxprepLoops, FindLoopKeepsWithinTheLongestLoopAsked) {
  write_note("note.wav", held_note(3 * rate));
  ASSERT_EQ(kvxprep({"-q", "--find-loop", "-o", "free.kvx", "note.wav"}).exit_status, 0);
  ASSERT_EQ(kvxprep({"-q", "--find-loop", "--loop-max", "0.5", "-o", "bound.kvx", "note.wav"})
                .exit_status,
            0);
  const test::kvx_contents free = output("free.kvx");
  const test::kvx_contents bound = output("bound.kvx");
  EXPECT_GT(free.sample_count - free.loop_address, rate / 2);
  const std::uint64_t length = bound.sample_count - bound.loop_address;
  EXPECT_LE(length, rate / 2);
  EXPECT_GE(length, rate / 10);
  EXPECT_EQ(length % 100, 0U);
  // Shorter than the shortest loop the search gives: none.
  EXPECT_EQ(kvxprep({"-q", "--find-loop", "--loop-max", "0.05", "-o", "none.kvx", "note.wav"})
                .exit_status,
            0);
  EXPECT_EQ(output("none.kvx").loop_mode, 0x01);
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
  // The end on the command line is the loop's last frame itself, so 20099 gives a body of 20100
  // frames.
  ASSERT_EQ(kvxprep({"-q", "-l", "10000:20099", "note.wav"}).exit_status, 0);
  EXPECT_EQ(output("note.kvx").loop_address, 10000U);
  EXPECT_EQ(output("note.kvx").sample_count, 20100U);
  // An end that is not behind the start, or past frame 44099, depends on the input and exits with
  // 1; a contradiction among the options exits with 3.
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

// The step at the wrap of the loop written: a vibrato loop whose seam reads about -9 dB plays on
// without a step and gets no warning; the same loop drifting away from its start level, so that
// it steps back at the wrap, gets the warning, whose figure is the output's own, measured on the
// levels as kvxinfo reads them.
struct step_case : test::named_case {
  std::vector<std::string> options;
  double step;  // the drift by the loop's last frame
};

class KvxprepStep : public KvxprepLoops, public ::testing::WithParamInterface<step_case> {};

TEST_P(KvxprepStep, WarnsOfAClickOnTheLevelsWritten) {
  const step_case& c = GetParam();
  std::vector<double> x = test::held_vibrato(test::vibrato_onset + 4 * test::vibrato_frames, 0.4);
  const std::uint32_t start = test::vibrato_onset;
  const std::uint32_t last = start + 3 * test::vibrato_frames - 1;
  for (std::uint32_t n = start; n <= last; ++n) {
    x[n] += c.step * (n - start) / (last - start);
  }
  write_note("note.wav", x, {{SF_LOOP_FORWARD, start, last + 1}});
  std::vector<std::string> args = c.options;
  args.insert(args.end(), {"-o", "note.kvx", "note.wav"});
  const test::program_result run = kvxprep(args);
  ASSERT_EQ(run.exit_status, 0) << run.err;
  if (c.step == 0.0) {
    EXPECT_EQ(run.err, "");
    return;
  }
  const test::kvx_contents kvx = output("note.kvx");
  const std::vector<std::int16_t> levels = levels_of(kvx);
  const std::optional<double> step = loop_click_db(levels, kvx.loop_address, levels.size() - 1);
  ASSERT_TRUE(step.has_value());
  RecordProperty("step_db", test::figure(*step));
  EXPECT_GT(*step, 6.0);
  EXPECT_EQ(run.err, utf8(u8"ファイル[note.wav]のループの段差は") + test::figure(*step) +
                         utf8(u8" dBで、つなぎ目がクリックします。"
                              u8"--crossfadeでなめらかにできます。\n"));
}

INSTANTIATE_TEST_SUITE_P(Rows, KvxprepStep,
                         ::testing::Values(step_case{{"vibrato"}, {}, 0.0},
                                           step_case{{"vibrato_at_22050_Hz"}, {"-r", "22050"}, 0.0},
                                           step_case{{"vibrato_in_8_bits"}, {"-b", "8"}, 0.0},
                                           step_case{{"a_step"}, {}, 0.05},
                                           step_case{{"a_step_at_22050_Hz"}, {"-r", "22050"}, 0.05},
                                           step_case{{"a_step_in_8_bits"}, {"-b", "8"}, 0.25}),
                         test::case_name{});

TEST_F(KvxprepLoops, ACrossfadeMendsTheWrapAndChangesOnlyTheFadedFrames) {
  // An eighth of a period too long: a click at the wrap (a seam of about -1 dB), and a warning
  // about its step.
  // The halves still correlate, and faded over 2W frames with equal gain the figure drops by
  // about 10.8 dB.
  const std::vector<double> x = held_note(rate, 0.0);
  const std::uint32_t start = 10000;
  const std::uint32_t last = start + 300 * 100 + 12 - 1;
  write_note("note.wav", x, {{SF_LOOP_FORWARD, start, last + 1}});
  const test::program_result plain = kvxprep({"-o", "plain.kvx", "note.wav"});
  EXPECT_NE(plain.err.find(utf8(u8"]のループの段差は")), std::string::npos) << plain.err;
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

// --crossfade auto on loops of every kind: one that clicks is faded, as briefly as smooths it,
// and says so; a smooth loop, a vibrato loop and a rough loop with no room before it for a fade
// come out byte for byte as without the option.
struct auto_fade_case : test::named_case {
  bool vibrato;
  std::uint32_t start;
  std::uint32_t length;
  std::vector<std::string> options;
  std::uint32_t out_rate;
  std::uint32_t fade_ms;  // 0: not faded
};

class KvxprepAutoFade : public KvxprepLoops,
                        public ::testing::WithParamInterface<auto_fade_case> {};

TEST_P(KvxprepAutoFade, FadesOnlyTheLoopThatClicks) {
  const auto_fade_case& c = GetParam();
  const std::vector<double> x =
      c.vibrato ? test::held_vibrato(test::vibrato_onset + 4 * test::vibrato_frames, 0.4)
                : held_note(rate, 0.0);
  write_note("note.wav", x, {{SF_LOOP_FORWARD, c.start, c.start + c.length}});
  std::vector<std::string> plain_args = c.options;
  plain_args.insert(plain_args.end(), {"-q", "-o", "plain.kvx", "note.wav"});
  ASSERT_EQ(kvxprep(plain_args).exit_status, 0);
  std::vector<std::string> args = c.options;
  args.insert(args.end(), {"--crossfade", "auto", "-v", "-o", "auto.kvx", "note.wav"});
  const test::program_result run = kvxprep(args);
  ASSERT_EQ(run.exit_status, 0) << run.err;
  if (c.fade_ms == 0) {
    EXPECT_EQ(read_file("auto.kvx"), read_file("plain.kvx"));
    EXPECT_EQ(run.err.find(utf8(u8"クロスフェード")), std::string::npos) << run.err;
    return;
  }
  const std::string ms = std::to_string(c.fade_ms);
  EXPECT_NE(run.err.find(utf8(u8"ファイル[note.wav]のループのつなぎ目が粗いため、") + ms +
                         utf8(u8"ミリ秒のクロスフェードをかけました (段差 ")),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(utf8(u8"、クロスフェード") + ms + utf8(u8"ミリ秒\n")), std::string::npos)
      << run.err;
  const test::kvx_contents plain = output("plain.kvx");
  const test::kvx_contents faded = output("auto.kvx");
  ASSERT_EQ(faded.samples.size(), plain.samples.size());
  const std::uint64_t last = faded.samples.size() - 1;
  const std::optional<double> step = loop_click_db(levels_of(faded), faded.loop_address, last);
  const std::optional<double> seam =
      loop_seam_db(faded.samples, faded.loop_address, last, c.out_rate);
  ASSERT_TRUE(step && seam);
  RecordProperty("step_db", test::figure(*step));
  EXPECT_LE(*step, 0.0);
  EXPECT_LE(*seam, 0.0);
  EXPECT_GT(loop_click_db(levels_of(plain), plain.loop_address, last).value_or(0.0), 0.0);
  // At the input's own rate only the faded frames change.
  if (c.options.empty()) {
    const std::size_t fade = (rate * c.fade_ms + 500) / 1000;
    for (std::size_t i = 0; i + fade <= last; ++i) {
      ASSERT_EQ(faded.samples[i], plain.samples[i]) << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, KvxprepAutoFade,
    ::testing::Values(
        auto_fade_case{{"smooth_loop"}, false, 10000, 300 * 100, {}, rate, 0},
        auto_fade_case{
            {"vibrato_loop"}, true, test::vibrato_onset, 3 * test::vibrato_frames, {}, rate, 0},
        auto_fade_case{{"vibrato_loop_at_22050_Hz"},
                       true,
                       test::vibrato_onset,
                       3 * test::vibrato_frames,
                       {"-r", "22050"},
                       22050,
                       0},
        // An eighth of a period too long: a click at the wrap.
        auto_fade_case{{"clicking_loop"}, false, 10000, 300 * 100 + 12, {}, rate, 5},
        auto_fade_case{
            {"clicking_loop_at_22050_Hz"}, false, 10000, 300 * 100 + 12, {"-r", "22050"}, 22050, 5},
        // No room before the loop for the shortest fade: left as it is.
        auto_fade_case{{"clicking_loop_too_early"}, false, 200, 300 * 100 + 12, {}, rate, 0}),
    test::case_name{});

TEST_F(KvxprepLoops, ACrossfadeThatDoesNotFitIsShortenedAndOneWithoutALoopDoesNothing) {
  const std::vector<double> x = held_note(rate / 2);
  // Only 300 frames lie before the loop's start to fade from, so the 882 of 20 ms are shortened to
  // that.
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
  // The file must be floating point, since integer samples could not hold values beyond full
  // scale.
  test::write_sound(path("hot.wav"), {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 44100}, x);
  const test::program_result hot = kvxprep({"hot.wav"});
  EXPECT_EQ(hot.exit_status, 0);
  EXPECT_EQ(hot.err, utf8(u8"ファイル[hot.wav]は変換で3個のサンプルがクリップしました "
                          u8"(ピーク +1.9 dBFS)。--normalizeで避けられます。\n"));
  EXPECT_EQ(kvxprep({"--normalize", "-o", "n.kvx", "hot.wav"}).err, "");
  EXPECT_EQ(kvxprep({"-q", "-o", "q.kvx", "hot.wav"}).err, "");
}

TEST_F(KvxprepLoops, ALoopedConversionDithersEachFrameAsItsPlaceInTheOutput) {
  // Silence converts to silence, so what the output holds is the dither alone: the frames
  // before the loop are made backwards, a piece at a time, yet each gets the noise of its place,
  // as a quantiser running through the output in order gives it.
  test::write_sound(path("quiet.wav"), {}, std::vector<double>(rate, 0.0),
                    {{SF_LOOP_FORWARD, 20000, 40000}});
  ASSERT_EQ(kvxprep({"-q", "-r", "22050", "quiet.wav"}).exit_status, 0);
  const test::kvx_contents kvx = output("quiet.kvx");
  ASSERT_EQ(kvx.loop_address, 10000U);
  std::vector<std::int16_t> levels(kvx.sample_count);
  tpdf_quantiser(sample_width::bits16).quantise(std::vector<double>(levels.size(), 0.0), levels);
  std::vector<double> expected;
  for (const std::int16_t level : levels) {
    expected.push_back(static_cast<double>(level) / 32768);
  }
  EXPECT_EQ(kvx.samples, expected);
}

TEST_F(KvxprepLoops, FullScaleInAFloatFileIsNotClipping) {
  // A DAW's 0 dBFS peak is +1.0: the highest level there is, not a clipped sample.
  std::vector<double> x = held_note(rate / 2);
  std::fill_n(x.begin() + 1000, 50, 1.0);
  std::fill_n(x.begin() + 2000, 50, -1.0);
  test::write_sound(path("full.wav"), {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 44100}, x);
  for (const auto& [bits, highest] : {std::pair{"16", 32767.0 / 32768}, {"8", 127.0 / 128}}) {
    const std::string out = std::string("full") + bits + ".kvx";
    const test::program_result run = kvxprep({"-b", bits, "-o", out, "full.wav"});
    EXPECT_EQ(run.exit_status, 0) << bits;
    EXPECT_EQ(run.err, "") << bits;
    const std::vector<double> levels = output(out).samples;
    EXPECT_EQ(*std::min_element(levels.begin() + 1000, levels.begin() + 1050), highest) << bits;
    EXPECT_EQ(*std::max_element(levels.begin() + 1000, levels.begin() + 1050), highest) << bits;
    // The dither takes -1.0 one level up at times.
    EXPECT_EQ(*std::min_element(levels.begin() + 2000, levels.begin() + 2050), -1.0) << bits;
  }
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

using test::operator<<;

using placed_samples = std::vector<std::pair<std::size_t, double>>;

// Samples that are not finite placed in a note, and the finite ones the same file converts as.
struct non_finite_case {
  std::string name;
  std::vector<std::string> options;
  int channels = 1;
  std::vector<test::sound_loop> loops;
  placed_samples samples;  // at interleaved positions
  placed_samples converted_as;
  std::uint64_t counted;  // of the frames converted, in the channels mixed
};

class NonFiniteSamples : public KvxprepLoops,
                         public ::testing::WithParamInterface<non_finite_case> {
 protected:
  void write_with(const std::string& name, const placed_samples& samples) const {
    const non_finite_case& c = GetParam();
    std::vector<double> x = held_note(rate * static_cast<std::size_t>(c.channels));
    for (const auto& [at, value] : samples) {
      x[at] = value;
    }
    test::write_sound(path(name), {SF_FORMAT_WAV | SF_FORMAT_FLOAT, c.channels, 44100}, x, c.loops);
  }
};

TEST_P(NonFiniteSamples, ConvertAsSilenceAndFullScaleAndAreCounted) {
  const non_finite_case& c = GetParam();
  write_with("bad.wav", c.samples);
  write_with("same.wav", c.converted_as);
  std::vector<std::string> bad_run = c.options;
  bad_run.insert(bad_run.end(), {"-o", "bad.kvx", "bad.wav"});
  std::vector<std::string> same_run = c.options;
  same_run.insert(same_run.end(), {"-o", "same.kvx", "same.wav"});
  const test::program_result bad = kvxprep(bad_run);
  const test::program_result same = kvxprep(same_run);
  ASSERT_EQ(bad.exit_status, 0) << bad.err;
  ASSERT_EQ(same.exit_status, 0) << same.err;
  EXPECT_EQ(read_file("bad.kvx"), read_file("same.kvx"));
  std::string expected = same.err;
  for (std::size_t at = 0; (at = expected.find("same.wav", at)) != std::string::npos;) {
    expected.replace(at, 8, "bad.wav");
  }
  const std::string counted =
      c.counted == 0
          ? ""
          : utf8(u8"ファイル[bad.wav]には、NaNか無限大のサンプルが") + std::to_string(c.counted) +
                utf8(u8"個あります。NaNは0、無限大はフルスケールとして変換しました。\n");
  // Said before what the conversion measured.
  const std::size_t measured =
      std::min({expected.find(utf8(u8"]のループのつなぎ目は")),
                expected.find(utf8(u8"]のループの段差は")), expected.find(utf8(u8"]は変換で"))});
  expected.insert(
      measured == std::string::npos ? expected.size() : expected.rfind('\n', measured) + 1,
      counted);
  EXPECT_EQ(bad.err, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NonFiniteSamples,
    ::testing::Values(non_finite_case{.name = "infinities_are_full_scale_and_no_clipping",
                                      .options = {},
                                      .channels = 1,
                                      .loops = {},
                                      .samples = {{1000, infinity}, {2000, -infinity}},
                                      .converted_as = {{1000, 1.0}, {2000, -1.0}},
                                      .counted = 2},
                      non_finite_case{.name = "nan_is_silence",
                                      .options = {},
                                      .channels = 1,
                                      .loops = {},
                                      .samples = {{1500, nan}, {1501, -nan}},
                                      .converted_as = {{1500, 0.0}, {1501, 0.0}},
                                      .counted = 2},
                      // Replaced before the resampler, which would spread them to every neighbour.
                      non_finite_case{.name = "resampled",
                                      .options = {"-r", "22050"},
                                      .channels = 1,
                                      .loops = {},
                                      .samples = {{1000, infinity}, {20000, nan}},
                                      .converted_as = {{1000, 1.0}, {20000, 0.0}},
                                      .counted = 2},
                      non_finite_case{
                          .name = "looped_and_resampled",
                          .options = {"-r", "22050"},
                          .channels = 1,
                          .loops = {{SF_LOOP_FORWARD, 10000, 30000}},
                          .samples = {{5000, -infinity}, {15000, infinity}, {25000, nan}},
                          .converted_as = {{5000, -1.0}, {15000, 1.0}, {25000, 0.0}},
                          .counted = 3},
                      // Behind the loop's end they are in no output.
                      non_finite_case{.name = "only_the_frames_converted_count",
                                      .options = {"-l", "10000:20099"},
                                      .channels = 1,
                                      .loops = {},
                                      .samples = {{15000, nan}, {30000, infinity}},
                                      .converted_as = {{15000, 0.0}, {30000, 1.0}},
                                      .counted = 1},
                      non_finite_case{.name = "a_loop_found_around_a_nan",
                                      .options = {"--find-loop"},
                                      .channels = 1,
                                      .loops = {},
                                      .samples = {{10000, nan}},
                                      .converted_as = {{10000, 0.0}},
                                      .counted = 1},
                      // The other channel keeps its half of the mix.
                      non_finite_case{.name = "mixed_with_a_finite_channel",
                                      .options = {},
                                      .channels = 2,
                                      .loops = {},
                                      .samples = {{6000, nan}, {8001, infinity}},
                                      .converted_as = {{6000, 0.0}, {8001, 1.0}},
                                      .counted = 2},
                      non_finite_case{.name = "only_the_channel_chosen_counts",
                                      .options = {"-c", "1"},
                                      .channels = 2,
                                      .loops = {},
                                      .samples = {{6000, -infinity}, {6001, nan}, {8001, infinity}},
                                      .converted_as = {{6000, -1.0}, {6001, 0.0}, {8001, 1.0}},
                                      .counted = 1}),
    test::case_name{});

TEST_F(KvxprepLoops, NormalizeAndTheLoopSearchMeasureWithoutNonFiniteSamples) {
  // The same note with silence where the other has infinities: normalised, both get the same
  // gain, and only those two frames differ, at full scale; the loop search finds one loop in
  // both.
  std::vector<double> x = held_note(rate);
  test::write_sound(path("zero.wav"), {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 44100}, x);
  x[12000] = infinity;
  x[16000] = -infinity;
  test::write_sound(path("bad.wav"), {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 44100}, x);
  for (const std::string option : {"--normalize", "--find-loop"}) {
    const test::program_result bad = kvxprep({"-q", option, "-o", "bad.kvx", "bad.wav"});
    ASSERT_EQ(bad.exit_status, 0) << option;
    ASSERT_EQ(kvxprep({"-q", option, "-o", "zero.kvx", "zero.wav"}).exit_status, 0) << option;
    const test::kvx_contents with = output("bad.kvx");
    const test::kvx_contents without = output("zero.kvx");
    EXPECT_EQ(with.loop_address, without.loop_address) << option;
    ASSERT_EQ(with.sample_count, without.sample_count) << option;
    for (std::size_t i = 0; i < with.samples.size(); ++i) {
      if (i == 12000 || i == 16000) {
        EXPECT_EQ(std::fabs(with.samples[i]), i == 12000 ? 32767.0 / 32768 : 1.0) << option;
      } else {
        ASSERT_EQ(with.samples[i], without.samples[i]) << option << " " << i;
      }
    }
    if (option == "--normalize") {
      double peak = 0.0;
      for (const double sample : without.samples) {
        peak = std::max(peak, std::fabs(sample));
      }
      EXPECT_NEAR(peak, normalized_peak, 2.0 / 32768);
    }
  }
}

TEST_F(KvxprepLoops, ARangePastTheEndFailsAndOneThatEndsPastItIsShortened) {
  write_note("note.wav", held_note(2 * rate));  // frames 0 to 88199
  const test::program_result past = kvxprep({"--find-loop=100000:200000", "note.wav"});
  EXPECT_EQ(past.exit_status, 1);
  EXPECT_EQ(past.err, utf8(u8"ファイル[note.wav]でループを探すフレーム100000から200000は、"
                           u8"最後のフレーム88199より後ろにあります。\n"));
  EXPECT_EQ(kvxprep({"-n", "--find-loop=88200:88300", "note.wav"}).exit_status, 1);
  EXPECT_EQ(files(), std::vector<std::string>{"note.wav"});
  const test::program_result partly = kvxprep({"--find-loop=20000:200000", "note.wav"});
  ASSERT_EQ(partly.exit_status, 0) << partly.err;
  EXPECT_TRUE(
      partly.err.starts_with(utf8(u8"ファイル[note.wav]でループを探すフレーム20000から200000は"
                                  u8"最後のフレーム88199を越えるため、88199までを探します。\n"
                                  u8"ファイル[note.wav]のループ: ")))
      << partly.err;
  EXPECT_GE(output("note.kvx").loop_address, 20000U);
}

}  // namespace
}  // namespace rondo
