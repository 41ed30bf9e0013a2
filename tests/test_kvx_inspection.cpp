#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "kvx/header.hpp"
#include "kvx/kvx_inspection.hpp"
#include "support/case_table.hpp"
#include "support/kvx_bytes.hpp"
#include "support/sjis_oracle.hpp"
#include "support/wave_builder.hpp"
#include "text/language.hpp"
#include "wording/kvx_problem_text.hpp"

namespace rondo {
namespace {

struct inspection_case : test::named_case {
  kvx_fields fields;
  // Written over the finished header, so a case can break bytes that the fields do not reach, such
  // as offset 80.
  std::vector<std::pair<std::size_t, std::uint8_t>> changes;  // bytes altered in the header
  std::uint64_t body_length;
  // Empty for a file that must be accepted. A wrong magic or width byte ends the search: with 'Q'
  // at 3 and 0 at 80, offset 3 is expected and offset 80 is not.
  std::vector<std::pair<kvx_check, std::uint64_t>> problems;  // check and offset, in order
};

class Inspection : public ::testing::TestWithParam<inspection_case> {};

TEST_P(Inspection, FindsExactlyTheBrokenBytes) {
  const inspection_case& c = GetParam();
  kvx_header header = make_header(c.fields);
  for (const auto& [offset, value] : c.changes) {
    header[offset] = value;
  }
  // The body exists as a number alone. For body_length 999 the call gets the header's 256 bytes
  // and a file length of 1255.
  const kvx_summary summary = inspect_kvx(header, kvx_header_size + c.body_length);
  std::vector<std::pair<kvx_check, std::uint64_t>> found;
  for (const kvx_problem& problem : summary.problems) {
    found.emplace_back(problem.check, problem.offset);
  }
  // Vectors compare element by element, so a missing, an extra or a misplaced problem fails the
  // case.
  EXPECT_EQ(found, c.problems);
  EXPECT_EQ(summary.valid(), c.problems.empty());
}

using test::header_fields;
const kvx_fields eight = header_fields(0, 1000, 4, 0, loop_off);
// 1001 bytes of 16-bit data make 500 samples with one byte over. Since the header stores samples,
// bodies of 1000 and 1001 bytes both fit it, and 1002 does not.
const kvx_fields sixteen = header_fields(1, 1001, 2, 0x12345, loop_on);

// The body lengths sit on both sides of each limit: 0xFFFFFFFF bytes pass, while 0x100000000 is
// reported as body_too_long and not also as a mismatch with the count. FixedBytesInOffsetOrder
// alters its bytes out of order to show that the report sorts them by offset.
// FieldBytesMayHoldAnything fills the four loop address bytes, low half at 8 and 9, high half at
// 66 and 67; an address far past the 1000 samples is no problem there.
INSTANTIATE_TEST_SUITE_P(
    Headers, Inspection,
    ::testing::Values(
        inspection_case{"EightBit", eight, {}, 1000, {}},
        inspection_case{"SixteenBitWithAnUnpairedByte", sixteen, {}, 1001, {}},
        inspection_case{"SixteenBitEven", sixteen, {}, 1000, {}},
        inspection_case{"EmptyBody", header_fields(0, 0, 10, 0, loop_off), {}, 0, {}},
        inspection_case{
            "LargestCount", header_fields(0, 0xFFFFFFFF, 0, 0, loop_on), {}, 0xFFFFFFFF, {}},
        inspection_case{"BodyTooShortForTheCount", eight, {}, 999, {{kvx_check::body_length, 256}}},
        inspection_case{
            "SixteenBitBodyTwoBytesLonger", sixteen, {}, 1002, {{kvx_check::body_length, 256}}},
        inspection_case{
            "BodyBeyondThirtyTwoBits", eight, {}, 0x100000000, {{kvx_check::body_too_long, 256}}},
        inspection_case{"WrongWidthLetterHidesTheRest",
                        eight,
                        {{3, 'Q'}, {80, 0}},
                        1000,
                        {{kvx_check::width, 3}}},
        inspection_case{"NotAKvxFile",
                        eight,
                        {{0, 'R'}, {1, 'I'}, {5, 1}, {80, 0}},
                        1000,
                        {{kvx_check::magic, 0}, {kvx_check::magic, 1}, {kvx_check::magic, 5}}},
        inspection_case{
            "RateCodeOutsideTheTable", eight, {{11, 11}}, 1000, {{kvx_check::rate_code, 11}}},
        inspection_case{
            "LoopModeNeitherOnNorOff", eight, {{14, 0}}, 1000, {{kvx_check::loop_mode, 14}}},
        inspection_case{"FixedBytesInOffsetOrder",
                        eight,
                        {{255, 0}, {10, 1}, {15, 0}, {50, 0xFF}, {72, 0}, {19, 1}},
                        1000,
                        {{kvx_check::fixed_byte, 10},
                         {kvx_check::fixed_byte, 15},
                         {kvx_check::fixed_byte, 19},
                         {kvx_check::fixed_byte, 50},
                         {kvx_check::fixed_byte, 72},
                         {kvx_check::fixed_byte, 255}}},
        inspection_case{"FieldBytesMayHoldAnything",
                        eight,
                        {{8, 0xAB}, {9, 0xCD}, {66, 0xEF}, {67, 0x01}},
                        1000,
                        {}}),
    test::case_name());

TEST(Inspection, DecodesTheFields) {
  const kvx_summary summary = inspect_kvx(make_header(sixteen), kvx_header_size + 1001);
  EXPECT_TRUE(summary.decoded);
  EXPECT_EQ(summary.fields.bits, 16);
  EXPECT_EQ(summary.fields.rate_code, 2);
  EXPECT_EQ(summary.sample_rate, 22050u);
  // 1001 bytes halved and rounded down; body_length below keeps the odd byte.
  EXPECT_EQ(summary.fields.sample_count, 500u);
  EXPECT_TRUE(summary.loop_on());
  EXPECT_EQ(summary.fields.loop_address, 0x12345u);
  EXPECT_EQ(summary.body_length, 1001u);
}

TEST(Inspection, AFileShorterThanTheHeaderIsOneProblem) {
  const kvx_header header = make_header(eight);
  // Nothing at all, a cut inside the fields, and one byte less than a whole header.
  for (const std::size_t length : {std::size_t{0}, std::size_t{6}, std::size_t{255}}) {
    // The span and the stated length shrink together, as they would for a real short file.
    const kvx_summary summary = inspect_kvx(std::span(header).first(length), length);
    ASSERT_EQ(summary.problems.size(), 1u);
    EXPECT_EQ(summary.problems[0].check, kvx_check::header_complete);
    EXPECT_EQ(summary.problems[0].found, length);
    EXPECT_FALSE(summary.decoded);
  }
}

struct text_case : test::named_case {
  // In order: check, offset, expected value, second expected value if there is one, found value.
  // For rate_code the two expected values are the ends of a range, for width, loop_mode and
  // body_length they are alternatives.
  kvx_problem problem;
  std::u8string text;
};

class ProblemText : public ::testing::TestWithParam<text_case> {};

TEST_P(ProblemText, SaysWhereAndWhat) {
  // The expected text is written as UTF-8 and goes through test::sjis before the comparison with
  // the message bytes.
  EXPECT_EQ(describe_problem(GetParam().problem), test::sjis(GetParam().text));
}

// Byte problems give the offset in decimal and hexadecimal, so 11 appears as 11(0BH); length
// problems leave the offset out. The two body_length cases differ in the second value: without one
// the text names 1000 alone, with 1001 it names both lengths.
INSTANTIATE_TEST_SUITE_P(
    Checks, ProblemText,
    ::testing::Values(
        text_case{"Short",
                  {kvx_check::header_complete, 6, 256, std::nullopt, 6},
                  u8"ファイルが6バイトしかありません(ヘッダーは256バイト)。"},
        text_case{"Magic",
                  {kvx_check::magic, 1, 0x42, std::nullopt, 0x49},
                  u8"オフセット1(01H): 42Hのはずが49Hです。"},
        text_case{"Width",
                  {kvx_check::width, 3, 'P', 'W', 'Q'},
                  u8"オフセット3(03H): 50H(P)または57H(W)のはずが51Hです。"},
        text_case{"Fixed",
                  {kvx_check::fixed_byte, 255, 0xFF, std::nullopt, 0},
                  u8"オフセット255(FFH): FFHのはずが00Hです。"},
        text_case{"RateCode",
                  {kvx_check::rate_code, 11, 0, 10, 0x45},
                  u8"オフセット11(0BH): 周波数コードは00Hから0AHのはずが45Hです。"},
        text_case{"LoopMode",
                  {kvx_check::loop_mode, 14, 0xFF, 1, 0},
                  u8"オフセット14(0EH): ループモードはFFHまたは01Hのはずが00Hです。"},
        text_case{"EightBitBody",
                  {kvx_check::body_length, 256, 1000, std::nullopt, 999},
                  u8"データ長999バイトがヘッダーのサンプル数に合いません(1000バイトのはず)。"},
        text_case{"SixteenBitBody",
                  {kvx_check::body_length, 256, 1000, 1001, 1002},
                  u8"データ長1002バイトがヘッダーのサンプル数に合いません(1000または1001バイトの"
                  u8"はず)。"},
        text_case{"TooLong",
                  {kvx_check::body_too_long, 256, 0xFFFFFFFF, std::nullopt, 0x100000000},
                  u8"データ長4294967296バイトは32ビットの上限4294967295バイトを越えています。"}),
    test::case_name());

// English counts one byte in the singular, and the word agrees with the number next to it.
struct english_text_case : test::named_case {
  kvx_problem problem;
  std::string text;
};

class ProblemTextInEnglish : public ::testing::TestWithParam<english_text_case> {};

TEST_P(ProblemTextInEnglish, CountsOneInTheSingular) {
  const message_language_scope english(language::english);
  EXPECT_EQ(describe_problem(GetParam().problem), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, ProblemTextInEnglish,
    ::testing::Values(
        english_text_case{"OneByte",
                          {kvx_check::header_complete, 1, 256, std::nullopt, 1},
                          "the file has only 1 byte (the header is 256 bytes)."},
        english_text_case{"Bytes",
                          {kvx_check::header_complete, 6, 256, std::nullopt, 6},
                          "the file has only 6 bytes (the header is 256 bytes)."},
        english_text_case{"BodyOfOneByte",
                          {kvx_check::body_length, 256, 2, std::nullopt, 1},
                          "the body of 1 byte does not agree with the sample count of the header "
                          "(2 bytes expected)."},
        english_text_case{"OneByteExpected",
                          {kvx_check::body_length, 256, 1, std::nullopt, 2},
                          "the body of 2 bytes does not agree with the sample count of the header "
                          "(1 byte expected)."},
        english_text_case{"EitherLength",
                          {kvx_check::body_length, 256, 2, 3, 4},
                          "the body of 4 bytes does not agree with the sample count of the header "
                          "(2 or 3 bytes expected)."}),
    test::case_name());

}  // namespace
}  // namespace rondo
