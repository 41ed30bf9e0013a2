/*
 * Feeds small WAVE files, built in memory, to analyse_input and checks the error code, the sample
 * format, the loop and the bytes printed to the console. Each parameterised test takes one row of
 * its table, builds the file, runs the analysis inside error_of and reads the result fields when
 * the row expects no error. The format rows carry no loop and the loop rows share one accepted
 * format, so a failure points at one side or the other. A further test checks rate_code_for
 * directly, without a file.
 */
#include <gtest/gtest.h>

#include "support/case_table.hpp"

#include <optional>
#include <ostream>
#include <string>

#include "kvx/header_layout.hpp"
#include "rondo/input_analysis.hpp"
#include "support/error_of.hpp"
#include "support/memory_console.hpp"
#include "support/sjis_oracle.hpp"
#include "support/wave_builder.hpp"

namespace rondo {
namespace {

using test::bytes;
using test::chunk;
using test::format;
using test::riff;

// One row of the format table, filled by position. Rows that expect an error leave bits and
// rate_code at 0, and the test does not look at them.
struct format_case {
  format f;
  std::optional<error_code> error;
  std::uint8_t bits = 0;
  std::uint8_t rate_code = 0;

  // GoogleTest finds this by argument-dependent lookup and uses it to name the failing row, for
  // example 1/1/22050/8 for tag, channels, rate and bits.
  friend void PrintTo(const format_case& c, std::ostream* os) {
    *os << c.f.tag << "/" << c.f.channels << "/" << c.f.rate << "/" << c.f.bits;
  }
};

class FormatAcceptance : public ::testing::TestWithParam<format_case> {};

// The block size and byte rate in the header are computed from the same fields, with bits rounded
// up to whole bytes (12 bits give 2), so the header agrees with itself even in rows that must be
// refused.
TEST_P(FormatAcceptance, TakesOnlyMonoLinearPcmAtTheTableRates) {
  const format_case& c = GetParam();
  const bytes content = test::simple_wave(c.f, test::ramp(4));
  input_stream in(content);
  test::memory_console console;
  // Declared outside the lambda so that its fields can be read after error_of returns. The
  // assignment happens only if analyse_input returns normally.
  input_analysis analysis{};
  EXPECT_EQ(test::error_of([&] { analysis = analyse_input(in, std::nullopt, console.stream()); }),
            c.error);
  if (!c.error) {
    EXPECT_EQ(analysis.format.bits, c.bits);
    EXPECT_EQ(analysis.format.rate_code, c.rate_code);
  }
  // With no loop on the command line and no sampler chunk there is nothing to announce, and a
  // refusal must reach the caller as an error code, not as console text.
  EXPECT_EQ(console.text(), "");
}

// Rows with several faults pin the order of the tests: 3/2/48000/32 fails all four and must report
// the tag, while 1/1/48000/32 must report the width before the rate. 16539 and 5513 are one off
// the accepted 16540 and 5512. The last rate is 109636, whose low 16 bits are 44100, so a
// comparison cut down to 16 bits would wrongly accept it.
INSTANTIATE_TEST_SUITE_P(
    Formats, FormatAcceptance,
    ::testing::Values(format_case{{1, 1, 22050, 8}, std::nullopt, 8, 2},
                      format_case{{1, 1, 44100, 16}, std::nullopt, 16, 0},
                      format_case{{1, 1, 31250, 16}, std::nullopt, 16, 10},
                      // The first failing test decides, in the order tag, channels, width, rate.
                      format_case{{3, 2, 48000, 32}, error_code::not_linear_pcm},
                      format_case{{0xFFFE, 1, 22050, 16}, error_code::not_linear_pcm},
                      format_case{{2, 1, 22050, 4}, error_code::not_linear_pcm},
                      format_case{{1, 2, 44100, 16}, error_code::not_mono},
                      format_case{{1, 0, 44100, 16}, error_code::not_mono},
                      format_case{{1, 1, 44100, 4}, error_code::unsupported_width},
                      format_case{{1, 1, 44100, 12}, error_code::unsupported_width},
                      format_case{{1, 1, 44100, 24}, error_code::unsupported_width},
                      format_case{{1, 1, 48000, 32}, error_code::unsupported_width},
                      format_case{{1, 1, 48000, 16}, error_code::unsupported_rate},
                      format_case{{1, 1, 32000, 16}, error_code::unsupported_rate},
                      format_case{{1, 1, 16000, 8}, error_code::unsupported_rate},
                      format_case{{1, 1, 8000, 8}, error_code::unsupported_rate},
                      format_case{{1, 1, 16539, 8}, error_code::unsupported_rate},
                      format_case{{1, 1, 5513, 8}, error_code::unsupported_rate},
                      format_case{{1, 1, 0x10000u + 44100u, 16}, error_code::unsupported_rate}));

// The codes do not follow the order of the rates: 15630, 23810 and 31250 come last, with 8 to 10.
// The pairs are written out here so that a changed entry in the program's table shows up.
TEST(RateCodeTable, EveryRateHasItsCodeAndNeighboursHaveNone) {
  const std::array<std::pair<std::uint32_t, std::uint8_t>, 11> expected{{{44100, 0},
                                                                         {33075, 1},
                                                                         {22050, 2},
                                                                         {16540, 3},
                                                                         {11025, 4},
                                                                         {8270, 5},
                                                                         {5512, 6},
                                                                         {4135, 7},
                                                                         {15630, 8},
                                                                         {23810, 9},
                                                                         {31250, 10}}};
  // No two accepted rates are adjacent, so one below and one above must both give no code. This
  // rules out rounding to the nearest rate.
  for (const auto& [rate, code] : expected) {
    EXPECT_EQ(rate_code_for(rate), code) << rate;
    EXPECT_EQ(rate_code_for(rate - 1), std::nullopt) << rate;
    EXPECT_EQ(rate_code_for(rate + 1), std::nullopt) << rate;
  }
}

// One row of the loop table. As an aggregate with a base, it takes the leading string of each
// initialiser for named_case and the rest for the members in the order declared here, so
// reordering them breaks the rows.
struct loop_case : test::named_case {
  std::vector<bytes> chunks;  // behind the format chunk
  // Empty means that no loop was given; 0 is a real loop address, as CommandLineZero checks.
  std::optional<std::uint32_t> command_line_loop;
  std::u8string console;  // what the analysis prints
  std::uint32_t loop_address = 0;
  std::uint8_t loop_mode = loop_off;
  // Kept last and defaulted so that rows expecting success can leave it out.
  std::optional<error_code> error = std::nullopt;
};

class SamplerLoop : public ::testing::TestWithParam<loop_case> {};

TEST_P(SamplerLoop, IsTakenOnlyWhenTheCommandLineGaveNone) {
  const loop_case& c = GetParam();
  // The default format, mono 16-bit at 22050, is an accepted one, so an expected error can come
  // only from the chunks behind it.
  std::vector<bytes> chunks{chunk("fmt ", test::fmt_payload({}))};
  chunks.insert(chunks.end(), c.chunks.begin(), c.chunks.end());
  const bytes content = riff(chunks);
  input_stream in(content);
  test::memory_console console;
  input_analysis analysis{};
  EXPECT_EQ(
      test::error_of([&] { analysis = analyse_input(in, c.command_line_loop, console.stream()); }),
      c.error);
  // Checked for failing rows too: an analysis that ends with premature_end must not have announced
  // a loop first.
  EXPECT_EQ(console.text(), test::sjis(c.console));
  if (!c.error) {
    // No loop and a loop at address 0 both give 0 here; the mode check that follows tells them
    // apart.
    EXPECT_EQ(analysis.loop.value_or(0), c.loop_address);
    EXPECT_EQ(analysis.loop ? loop_on : loop_off, c.loop_mode);
  }
}

// Eight bytes are four 16-bit frames, so addresses such as 1f00H lie far beyond the data. The rows
// expect them to be accepted, which means the analysis does not compare the loop with the data
// length.
const bytes data = chunk("data", test::ramp(8));
// Expected when the sampler chunk's size is not 60: two records make 84 bytes, and one record with
// 4 extra bytes makes 64. A loop from the command line still holds after this message, so
// WrongSizeWithCommandLineLoop expects both lines, this one first.
const std::u8string invalid = u8"smplチャンクが不正なためループしません。\n";

// Addresses are printed in lower-case hexadecimal without leading zeros, so 77 gives 4dH. The
// first top-level sampler chunk decides, even if a later one is well formed. The cut sampler chunk
// still declares 60 bytes but holds 40, and the loop start sits at offset 44, so it cannot be
// read; with a command-line loop it need not be. The RIFF size is computed after the cut, so the
// chunk's own size is what overruns the file.
INSTANTIATE_TEST_SUITE_P(
    Files, SamplerLoop,
    ::testing::Values(loop_case{"NoLoopAnywhere", {data}, std::nullopt, u8"", 0, loop_off},
                      loop_case{"FromTheSamplerChunk",
                                {chunk("smpl", test::smpl_payload(0x1F00)), data},
                                std::nullopt,
                                u8"ループアドレス:1f00H\n",
                                0x1F00,
                                loop_on},
                      loop_case{"SamplerLoopAtZero",
                                {chunk("smpl", test::smpl_payload(0)), data},
                                std::nullopt,
                                u8"ループアドレス:0H\n",
                                0,
                                loop_on},
                      loop_case{"CommandLineWins",
                                {chunk("smpl", test::smpl_payload(5)), data},
                                0x10000,
                                u8"ループアドレス:10000H\n",
                                0x10000,
                                loop_on},
                      loop_case{"CommandLineZero", {data}, 0, u8"ループアドレス:0H\n", 0, loop_on},
                      loop_case{"CommandLineLargest",
                                {data},
                                0xFFFFFFFF,
                                u8"ループアドレス:ffffffffH\n",
                                0xFFFFFFFF,
                                loop_on},
                      loop_case{"TwoLoopRecords",
                                {chunk("smpl", test::smpl_payload(5, 2)), data},
                                std::nullopt,
                                invalid,
                                0,
                                loop_off},
                      loop_case{"SamplerSpecificData",
                                {chunk("smpl", test::smpl_payload(5, 1, 4)), data},
                                std::nullopt,
                                invalid,
                                0,
                                loop_off},
                      loop_case{"WrongSizeWithCommandLineLoop",
                                {chunk("smpl", test::smpl_payload(5, 2)), data},
                                77,
                                invalid + u8"ループアドレス:4dH\n",
                                77,
                                loop_on},
                      loop_case{"NoLoopsCountedButSizeSixty",
                                {chunk("smpl",
                                       [] {
                                         // 36 bytes of fixed fields and one 24-byte record give
                                         // the accepted size of 60.
                                         bytes p = test::smpl_payload(1234);
                                         // Seven 4-byte fields come before the count, hence offset
                                         // 28. The count is 1 in little-endian order, so clearing
                                         // its low byte makes it 0. The loop is still expected,
                                         // because the size and not the count decides.
                                         p[28] = 0;  // number of sample loops
                                         return p;
                                       }()),
                                 data},
                                std::nullopt,
                                u8"ループアドレス:4d2H\n",
                                1234,
                                loop_on},
                      loop_case{"BehindTheData",
                                {data, chunk("smpl", test::smpl_payload(1000))},
                                std::nullopt,
                                u8"ループアドレス:3e8H\n",
                                1000,
                                loop_on},
                      loop_case{"FirstOfTwoCounts",
                                {chunk("smpl", test::smpl_payload(5, 2)),
                                 chunk("smpl", test::smpl_payload(9)), data},
                                std::nullopt,
                                invalid,
                                0,
                                loop_off},
                      loop_case{"NestedIsNotFound",
                                {chunk("LIST", chunk("smpl", test::smpl_payload(9))), data},
                                std::nullopt,
                                u8"",
                                0,
                                loop_off},
                      loop_case{
                          "BehindAnOddChunkAndItsPad",
                          {chunk("note", bytes(5)), chunk("smpl", test::smpl_payload(9)), data},
                          std::nullopt,
                          u8"ループアドレス:9H\n",
                          9,
                          loop_on},
                      // A sampler chunk cut short is a premature end only if its loop is needed.
                      loop_case{"CutShortAndNeeded",
                                {test::cut(chunk("smpl", test::smpl_payload(9)), 20)},
                                std::nullopt,
                                u8"",
                                0,
                                loop_off,
                                error_code::premature_end},
                      loop_case{"CutShortButNotNeeded",
                                {test::cut(chunk("smpl", test::smpl_payload(9)), 20)},
                                3,
                                u8"ループアドレス:3H\n",
                                3,
                                loop_on},
                      // Without a sampler chunk in front, the walk passes over the data chunk.
                      loop_case{"DataCutShortWithoutSampler",
                                {test::cut(data, 2)},
                                std::nullopt,
                                u8"",
                                0,
                                loop_off,
                                error_code::premature_end},
                      loop_case{"DataCutShortBehindSampler",
                                {chunk("smpl", test::smpl_payload(2)), test::cut(data, 2)},
                                std::nullopt,
                                u8"ループアドレス:2H\n",
                                2,
                                loop_on}),
    test::case_name());

}  // namespace
}  // namespace rondo
