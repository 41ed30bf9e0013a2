// kvxprep's messages put together in English: the words in their English order around the
// names and numbers, and ASCII throughout; and the usage's list of rates in every language and
// encoding.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "kvxprep/prep_messages.hpp"
#include "support/case_table.hpp"
#include "text/encoding.hpp"
#include "text/language.hpp"
#include "text/message_text.hpp"

namespace rondo {
namespace {

conversion_report report(std::uint32_t rate, std::uint8_t bits, std::uint64_t frames,
                         std::uint64_t bytes,
                         std::optional<conversion_report::loop_place> loop = std::nullopt,
                         std::optional<double> cents = std::nullopt, std::uint32_t repeats = 1) {
  return {.rate = rate,
          .bits = bits,
          .frames = frames,
          .bytes = bytes,
          .loop = loop,
          .loop_cents = cents,
          .loop_repeats = repeats};
}

struct english_case : test::named_case {
  // A plain function pointer is enough because the lambdas in the table capture nothing. It must
  // be called inside the test, after the language is set.
  std::string (*make)();
  std::string expected;
};

class KvxprepInEnglish : public ::testing::TestWithParam<english_case> {};

TEST_P(KvxprepInEnglish, ReadsInItsOwnOrder) {
  const english_case& c = GetParam();
  // Both scopes have to stand before make is called, and they last to the end of the test. With
  // Shift_JIS chosen, the text must still come out as pure ASCII, so the encoding makes no
  // difference to an English message.
  const message_language_scope english(language::english);
  const message_encoding_scope sjis(encoding::shift_jis);
  const std::string text = c.make();
  EXPECT_EQ(text, c.expected);
  // The cast matters where char is signed: a byte such as 0x83 would then be -125, less than 0x80,
  // and would slip through the comparison.
  EXPECT_TRUE(
      std::ranges::all_of(text, [](char b) { return static_cast<unsigned char>(b) < 0x80; }));
}

INSTANTIATE_TEST_SUITE_P(
    Messages, KvxprepInEnglish,
    ::testing::Values(
        english_case{{"NoAudio"},
                     [] { return prep_messages::no_audio("a.wav"); },
                     "File [a.wav] holds no sound.\n"},
        english_case{{"RoughSeam"},
                     [] { return prep_messages::rough_seam("a.wav", -3.04, false); },
                     "File [a.wav]: the seam of the loop is -3.0 dB; --crossfade can smooth it.\n"},
        english_case{{"RoughSeamAfterACrossfade"},
                     [] { return prep_messages::rough_seam("a.wav", -3.04, true); },
                     "File [a.wav]: the seam of the loop is -3.0 dB after the crossfade; a longer "
                     "--crossfade may smooth it.\n"},
        english_case{{"ClickingStep"},
                     [] { return prep_messages::clicking_step("a.wav", 9.46, false); },
                     "File [a.wav]: the step at the loop's wrap is 9.5 dB, a click; --crossfade "
                     "can smooth it.\n"},
        english_case{{"ClickingStepAfterACrossfade"},
                     [] { return prep_messages::clicking_step("a.wav", 9.46, true); },
                     "File [a.wav]: the step at the loop's wrap is 9.5 dB after the crossfade, a "
                     "click; a longer --crossfade may smooth it.\n"},
        english_case{{"NoSuchChannel"},
                     [] { return prep_messages::no_such_channel("a.wav", 2, 3); },
                     "File [a.wav] has 2 channels; channel 3 cannot be used.\n"},
        english_case{{"LoopStartTooLate"},
                     [] { return prep_messages::loop_start_too_late("a.wav", 900, 899); },
                     "File [a.wav]: the loop start 900 is at or past the last frame 899.\n"},
        english_case{{"DoesNotFit"},
                     [] { return prep_messages::does_not_fit("a.wav", 1024, 2048); },
                     "File [a.wav] does not fit in 1024 bytes; the smallest is 2048 bytes.\n"},
        english_case{{"SeveralLoops"},
                     [] { return prep_messages::several_loops("a.wav", 3); },
                     "File [a.wav] has 3 loops; the first one is used.\n"},
        english_case{{"NotFinite"},
                     [] { return prep_messages::not_finite("a.wav", 2); },
                     "File [a.wav] holds 2 samples that are NaN or infinite; NaN was converted as "
                     "0 and infinity as full scale.\n"},
        english_case{{"OneNotFinite"},
                     [] { return prep_messages::not_finite("a.wav", 1); },
                     "File [a.wav] holds 1 sample that is NaN or infinite; NaN was converted as "
                     "0 and infinity as full scale.\n"},
        english_case{{"SearchRangeOutside"},
                     [] { return prep_messages::search_range_outside("a.wav", 900, 1000, 899); },
                     "File [a.wav]: the range to find a loop in, 900 to 1000, lies past the last "
                     "frame 899.\n"},
        english_case{{"SearchRangeShortened"},
                     [] { return prep_messages::search_range_shortened("a.wav", 10, 1000, 899); },
                     "File [a.wav]: the range to find a loop in, 10 to 1000, ends past the last "
                     "frame 899; it is searched up to 899.\n"},
        english_case{{"CutShort"},
                     [] { return prep_messages::cut_short("a.wav", 1000); },
                     "File [a.wav] is cut short; 1000 frames were converted.\n"},
        english_case{{"EndedEarly"},
                     [] {
                       return prep_messages::ended_early("a.flac", 8192,
                                                         prep_messages::library_reason::malformed);
                     },
                     "File [a.flac] ended early at frame 8192 (the data is malformed); the frames "
                     "before it were converted.\n"},
        english_case{
            {"ConversionLineWithoutLoop"},
            [] {
              return prep_messages::conversion_line("kit/a.wav", "kit/a.kvx",
                                                    report(44100, 16, 1000, 2256));
            },
            "kit/a.wav -> kit/a.kvx: 44100 Hz, 16-bit, 1000 frames, 2256 bytes, no loop\n"},
        english_case{{"ConversionLineWithLoopAsItIs"},
                     [] {
                       return prep_messages::conversion_line(
                           "a.wav", "a.prep.wav", report(22050, 8, 300, 412, {{100, 200}}));
                     },
                     "a.wav -> a.prep.wav: 22050 Hz, 8-bit, 300 frames, 412 bytes, loop from 100, "
                     "200 frames long\n"},
        english_case{{"ConversionLinePitchHigher"},
                     [] {
                       return prep_messages::conversion_line(
                           "a.wav", "a.kvx",
                           report(44100, 16, 8269, 16794, {{2756, 5513}}, 0.1315));
                     },
                     "a.wav -> a.kvx: 44100 Hz, 16-bit, 8269 frames, 16794 bytes, loop from 2756, "
                     "5513 frames long (pitch +0.13 cents)\n"},
        english_case{{"ConversionLinePitchLower"},
                     [] {
                       return prep_messages::conversion_line(
                           "a.wav", "a.kvx", report(8270, 16, 432, 1120, {{244, 188}}, -4.346));
                     },
                     "a.wav -> a.kvx: 8270 Hz, 16-bit, 432 frames, 1120 bytes, loop from 244, "
                     "188 frames long (pitch -4.35 cents)\n"},
        english_case{{"ConversionLinePitchUnchanged"},
                     [] {
                       return prep_messages::conversion_line(
                           "a.wav", "a.kvx", report(22050, 16, 600, 1456, {{100, 500}}, 0.0));
                     },
                     "a.wav -> a.kvx: 22050 Hz, 16-bit, 600 frames, 1456 bytes, loop from 100, "
                     "500 frames long (pitch 0.00 cents)\n"},
        // 13 frames at 32000 Hz are 8.96 at 22050; as 22 repeats, 197 frames for 197.07.
        english_case{{"ConversionLineOfALoopAsRepeats"},
                     [] {
                       return prep_messages::conversion_line(
                           "a.wav", "a.kvx", report(22050, 16, 297, 850, {{100, 197}}, 0.632, 22));
                     },
                     "a.wav -> a.kvx: 22050 Hz, 16-bit, 297 frames, 850 bytes, loop from 100, "
                     "197 frames long (pitch +0.63 cents, 22 repeats of the loop)\n"},
        english_case{{"OutOfTune"},
                     [] { return prep_messages::out_of_tune("a.wav", 3.214, 64); },
                     "File [a.wav]: the loop is +3.21 cents off pitch; 64 repeats of it, the "
                     "nearest within the limits, miss --loop-cents.\n"},
        english_case{{"OutOfTuneAsOneRepeat"},
                     [] { return prep_messages::out_of_tune("a.wav", -20.5, 1); },
                     "File [a.wav]: the loop is -20.50 cents off pitch; 1 repeat of it, the "
                     "nearest within the limits, misses --loop-cents.\n"},
        // One of a thing is one in the singular.
        english_case{{"OneChannel"},
                     [] { return prep_messages::no_such_channel("a.wav", 1, 2); },
                     "File [a.wav] has 1 channel; channel 2 cannot be used.\n"},
        english_case{{"DoesNotFitInOneByte"},
                     [] { return prep_messages::does_not_fit("a.wav", 1, 258); },
                     "File [a.wav] does not fit in 1 byte; the smallest is 258 bytes.\n"},
        english_case{{"CutShortToOneFrame"},
                     [] { return prep_messages::cut_short("a.wav", 1); },
                     "File [a.wav] is cut short; 1 frame was converted.\n"},
        english_case{{"OneSampleClipped"},
                     [] { return prep_messages::clipped("a.wav", 1, 0.04); },
                     "File [a.wav]: the conversion clipped 1 sample (peak +0.0 dBFS); --normalize "
                     "avoids it.\n"},
        english_case{{"SeveralSamplesClipped"},
                     [] { return prep_messages::clipped("a.wav", 2, 0.5); },
                     "File [a.wav]: the conversion clipped 2 samples (peak +0.5 dBFS); --normalize "
                     "avoids it.\n"},
        english_case{{"CrossfadeShortenedToOneFrame"},
                     [] { return prep_messages::crossfade_shortened("a.wav", 1, 1); },
                     "File [a.wav]: the crossfade of 1 frame does not fit, so it is 1 frame.\n"},
        english_case{{"CrossfadeShortened"},
                     [] { return prep_messages::crossfade_shortened("a.wav", 441, 100); },
                     "File [a.wav]: the crossfade of 441 frames does not fit, so it is 100 "
                     "frames.\n"},
        english_case{{"AutoCrossfade"},
                     [] {
                       return prep_messages::auto_crossfade("a.wav", 5, std::nullopt,
                                                            {-1.04, 38.06}, {-3.1, std::nullopt});
                     },
                     "File [a.wav]: the loop's wrap was rough, so it is crossfaded over 5 ms (step "
                     "38.1 to - dB, seam -1.0 to -3.1 dB).\n"},
        english_case{
            {"AutoCrossfadeNearest"},
            [] {
              return prep_messages::auto_crossfade("a.wav", 50, 200, {2.0, 12.0}, {-4.0, 1.5});
            },
            "File [a.wav]: the loop's wrap was rough; no crossfade up to 200 ms brings "
            "its step and seam to 0 dB, so the nearest, 50 ms, is used (step 12.0 to 1.5 "
            "dB, seam 2.0 to -4.0 dB).\n"},
        english_case{{"ConversionLineOfAnAutoFadedLoop"},
                     [] {
                       conversion_report r = report(44100, 16, 300, 856, {{100, 200}});
                       r.crossfade_ms = 20;
                       return prep_messages::conversion_line("a.wav", "a.kvx", r);
                     },
                     "a.wav -> a.kvx: 44100 Hz, 16-bit, 300 frames, 856 bytes, loop from 100, "
                     "200 frames long, crossfaded over 20 ms\n"},
        english_case{{"ConversionLineOfOneFrameLoopedWhole"},
                     [] {
                       return prep_messages::conversion_line("a.wav", "a.kvx",
                                                             report(22050, 8, 1, 257, {{0, 1}}));
                     },
                     "a.wav -> a.kvx: 22050 Hz, 8-bit, 1 frame, 257 bytes, loop from 0, 1 frame "
                     "long\n"},
        english_case{{"SetDoesNotFit"},
                     [] { return prep_messages::set_does_not_fit(10000, 12918); },
                     "The outputs do not fit in 10000 bytes together; the smallest total is 12918 "
                     "bytes.\n"},
        english_case{
            {"SetPlanLine"},
            [] { return prep_messages::set_plan_line("a.wav", "a.kvx", 8270, 16796, -43.26); },
            "a.wav -> a.kvx: 8270 Hz, 16796 bytes, loss -43.3 dB\n"},
        english_case{{"SetPlanLineWithNothingLost"},
                     [] {
                       return prep_messages::set_plan_line(
                           "a.wav", "a.kvx", 44100, 256, -std::numeric_limits<double>::infinity());
                     },
                     "a.wav -> a.kvx: 44100 Hz, 256 bytes, nothing lost\n"},
        english_case{{"RateRow"},
                     // Almost all of it: no sign before a zero.
                     [] { return prep_messages::rate_row(4135, 1256, -0.04); },
                     "  4135 Hz: 1256 bytes, loss 0.0 dB\n"},
        english_case{{"SetTotal"},
                     [] { return prep_messages::set_total(3512, std::nullopt); },
                     "The outputs take 3512 bytes.\n"},
        english_case{{"SetTotalAgainstTheBudget"},
                     [] { return prep_messages::set_total(3512, 4096); },
                     "The outputs take 3512 bytes of a budget of 4096 (584 left).\n"},
        english_case{{"ClosingLineWithTheBudgetLeft"},
                     [] { return prep_messages::closing_line(2, 1, 0, 3512, 584); },
                     "converted: 2, failed: 1, skipped: 0, 3512 bytes, 584 bytes of the budget "
                     "left\n"},
        english_case{{"UsageStartsLikeEveryUsage"},
                     [] { return prep_messages::usage().substr(0, 34); },
                     "usage: kvxprep [options] INPUT...\n"}),
    test::case_name());

// The option's two lines, as they read in either language; the usage holds them in every
// encoding.
constexpr auto rate_lines = message(
    u8"  -r, --rate HZ|auto     出力の周波数: 4135, 5512, 8270, 11025, 15630, 16540, 22050,\n"
    u8"                         23810, 31250, 33075, 44100。省略すると入力にいちばん近い周波数。\n"
    u8"                         auto[=DB]は、",
    "  -r, --rate HZ|auto     the output rate: 4135, 5512, 8270, 11025, 15630, 16540, 22050,\n"
    "                         23810, 31250, 33075, 44100; by default the nearest to the input's;\n"
    "                         auto[=DB]: ");

struct usage_form : test::named_case {
  language spoken;
  encoding written;
};

class KvxprepUsage : public ::testing::TestWithParam<usage_form> {};

TEST_P(KvxprepUsage, ListsTheAcceptedRatesLowestFirst) {
  const usage_form& c = GetParam();
  const message_language_scope spoken(c.spoken);
  const message_encoding_scope written(c.written);
  const std::string text = prep_messages::usage();
  // The view must be asked for in the same encoding and language as the usage. Its size differs
  // between the forms, since Japanese characters take more bytes in UTF-8 than in Shift_JIS, so
  // positions below are counted in bytes.
  const std::string_view lines = rate_lines.view(c.written, c.spoken);
  const std::string_view first_line = "usage: kvxprep [options] INPUT...\n";
  // Checked before the cut, because substr throws when it starts behind the end of the text.
  ASSERT_GE(text.size(), first_line.size() + lines.size());
  // Only the length of the first line is used here, so that line must be equally long in every
  // language and encoding.
  EXPECT_EQ(text.substr(first_line.size(), lines.size()), lines);
}

INSTANTIATE_TEST_SUITE_P(
    AllForms, KvxprepUsage,
    ::testing::Values(usage_form{{"JapaneseUtf8"}, language::japanese, encoding::utf8},
                      usage_form{{"JapaneseShiftJis"}, language::japanese, encoding::shift_jis},
                      usage_form{{"EnglishUtf8"}, language::english, encoding::utf8},
                      usage_form{{"EnglishShiftJis"}, language::english, encoding::shift_jis}),
    test::case_name());

}  // namespace
}  // namespace rondo
