#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/sjis_oracle.hpp"
#include "util/failure.hpp"
#include "util/messages.hpp"
#include "util/sjis.hpp"

namespace rondo {
namespace {

std::u8string utf8_of(char32_t code_point) {
  std::u8string out;
  if (code_point < 0x800) {
    out += static_cast<char8_t>(0xC0 | (code_point >> 6));
  } else {
    out += static_cast<char8_t>(0xE0 | (code_point >> 12));
    out += static_cast<char8_t>(0x80 | ((code_point >> 6) & 0x3F));
  }
  out += static_cast<char8_t>(0x80 | (code_point & 0x3F));
  return out;
}

TEST(SjisTable, EveryEntryAgreesWithTheCLibrary) {
  for (const sjis_mapping& mapping : sjis_mappings) {
    const std::string expected = test::sjis(utf8_of(mapping.code_point));
    ASSERT_EQ(expected.size(), 2u) << std::hex << static_cast<unsigned>(mapping.code_point);
    EXPECT_EQ(static_cast<unsigned char>(expected[0]), mapping.sjis >> 8);
    EXPECT_EQ(static_cast<unsigned char>(expected[1]), mapping.sjis & 0xFF);
  }
}

TEST(SjisTable, AsciiPassesThroughAndTheFullWidthColonIsTwoBytes) {
  constexpr auto text = to_sjis(u8"a: ：\n");
  EXPECT_EQ(text.view(), std::string_view("a: \x81\x46\n"));
}

struct message_case {
  failure_kind what;
  std::string file_name;
  std::u8string expected;
  int status;

  friend void PrintTo(const message_case& c, std::ostream* os) {
    *os << static_cast<int>(c.status) << " " << c.file_name;
  }
};

class ErrorMessage : public ::testing::TestWithParam<message_case> {};

TEST_P(ErrorMessage, HasItsBytesAndStatus) {
  const message_case& c = GetParam();
  const failure error{c.what, c.file_name};
  EXPECT_EQ(error_message(error), test::sjis(c.expected));
  EXPECT_EQ(exit_status(error), c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, ErrorMessage,
    ::testing::Values(
        message_case{error_code::premature_end, "", u8"エラーです\n", 11},
        message_case{error_code::not_wave, "", u8"WAVEフォーマットのファイルではありません。\n", 1},
        message_case{error_code::no_fmt_chunk, "", u8"fmt チャンクが見つかりません。\n", 2},
        message_case{error_code::usage, "",
                     u8"usage: RONDO wave_file [loop_address]\n"
                     u8"       loop_address の先頭に0xをつけると16進数で指定できます。\n"
                     u8"       小数部には対応していません。\n",
                     3},
        message_case{error_code::not_linear_pcm, "",
                     u8"対応していないフォーマットです：リニア(無圧縮)PCMのみ対応です。\n", 4},
        message_case{error_code::not_mono, "",
                     u8"対応していないフォーマットです：モノラルのデータのみ対応です。\n", 5},
        message_case{error_code::unsupported_width, "",
                     u8"対応していないフォーマットです：8ビットまたは16ビットのみ対応です。\n", 6},
        message_case{error_code::unsupported_rate, "", u8"対応していない周波数です。\n", 7},
        message_case{error_code::no_data_chunk, "", u8"dataチャンクが見つかりません。\n", 8},
        message_case{error_code::data_too_large, "", u8"データサイズが32KBを越えています。\n", 9},
        message_case{error_code::name_too_long, "", u8"ファイル名が長すぎます。\n", 10},
        message_case{file_error::input_not_found, "a %s%n.wav",
                     u8"ファイル[a %s%n.wav]が見つかりません。\n", 1},
        message_case{file_error::output_not_opened, "out/x.kvx",
                     u8"ファイル[out/x.kvx]が開けません。\n", 1},
        message_case{file_error::output_not_written, "x.kvx",
                     u8"ファイル[x.kvx]に書き込めません。\n", 1},
        message_case{file_error::output_exists, "x.kvx.wav",
                     u8"ファイル[x.kvx.wav]はすでにあります。\n", 1},
        // A program's own refusal keeps the text and status it was given.
        message_case{refusal{2, "refused\n"}, "", u8"refused\n", 2}));

TEST(ErrorMessage, OtherMessagesOfTheCatalogue) {
  EXPECT_EQ(std::string(messages::smpl_invalid.view()),
            test::sjis(u8"smplチャンクが不正なためループしません。\n"));
  EXPECT_EQ(std::string(messages::loop_address_prefix.view()), test::sjis(u8"ループアドレス:"));
  EXPECT_EQ(std::string(messages::complete.view()), "Complete.\n");
}

}  // namespace
}  // namespace rondo
