#include <gtest/gtest.h>

#include <string>

#include "support/platform.hpp"
#include "support/sjis_oracle.hpp"
#include "text/encoding.hpp"
#include "text/language.hpp"
#include "text/name_text.hpp"
#include "text/sentence.hpp"

namespace rondo {
namespace {

// The places come in another order in English than in Japanese, and each language's bytes
// around them are its own.
constexpr auto same_picture =
    sentence(u8"ファイル[{file}]の絵[{picture}]は、先のファイル[{first}]の絵と同じ名前です。\n",
             "File [{file}]: the picture [{picture}] has the name of the picture of the earlier "
             "file [{first}].\n");

std::string filled_same_picture(encoding in, language spoken) {
  return fill(
      same_picture.form(in, spoken),
      {name_at("first", "a/x.kvx"), name_at("file", "b/x.kvx"), name_at("picture", "pics/x.svg")});
}

TEST(Sentence, FillsItsPlacesByNameInEitherLanguageAndEncoding) {
  const std::u8string japanese =
      u8"ファイル[b/x.kvx]の絵[pics/x.svg]は、先のファイル[a/x.kvx]の絵と同じ名前です。\n";
  EXPECT_EQ(filled_same_picture(encoding::utf8, language::japanese), test::utf8(japanese));
  EXPECT_EQ(filled_same_picture(encoding::shift_jis, language::japanese), test::sjis(japanese));
  const std::string english =
      "File [b/x.kvx]: the picture [pics/x.svg] has the name of the "
      "picture of the earlier file [a/x.kvx].\n";
  EXPECT_EQ(filled_same_picture(encoding::utf8, language::english), english);
  EXPECT_EQ(filled_same_picture(encoding::shift_jis, language::english), english);
}

// 図 is 90 7D and 本 is 96 7B in Shift_JIS: their trail bytes are "}" and "{", next to the
// places, where a reader of the Shift_JIS bytes for braces would take them for places.
constexpr auto trail_braces = sentence(u8"図{count}本[{name}]図\n", "figure {count} [{name}]\n");

TEST(Sentence, KeepsShiftJisTrailBytesThatLookLikeBraces) {
  const auto filled = [](encoding in) {
    return fill(trail_braces.form(in, language::japanese),
                {number_at("count", 12), text_at("name", "x")});
  };
  EXPECT_EQ(filled(encoding::shift_jis),
            "\x90\x7D"
            "12\x96\x7B[x]\x90\x7D\n");
  EXPECT_EQ(filled(encoding::shift_jis), test::sjis(u8"図12本[x]図\n"));
  EXPECT_EQ(filled(encoding::utf8), test::utf8(u8"図12本[x]図\n"));
}

// English says "1 file" and "2 files"; Japanese has one word for both.
constexpr auto files = counted(u8"ファイル", "file", "files");
constexpr auto total =
    sentence(u8"全{count}{files}、{bytes}バイト\n", "total: {count} {files}, {bytes} bytes\n");

std::string total_of(std::uint64_t count, language spoken) {
  return fill(
      total.form(encoding::utf8, spoken),
      {number_at("count", count), words_at("files", files, count), number_at("bytes", 2048)});
}

TEST(Sentence, TakesWordsThatANumberChooses) {
  const message_encoding_scope utf8(encoding::utf8);
  {
    const message_language_scope english(language::english);
    EXPECT_EQ(total_of(1, language::english), "total: 1 file, 2048 bytes\n");
    EXPECT_EQ(total_of(2, language::english), "total: 2 files, 2048 bytes\n");
    EXPECT_EQ(total_of(0, language::english), "total: 0 files, 2048 bytes\n");
  }
  const message_language_scope japanese(language::japanese);
  EXPECT_EQ(total_of(1, language::japanese), test::utf8(u8"全1ファイル、2048バイト\n"));
  EXPECT_EQ(total_of(2, language::japanese), test::utf8(u8"全2ファイル、2048バイト\n"));
}

constexpr auto figures = sentence(u8"{hex}H、{padded}、{level} dB、{name}。\n",
                                  "{hex}H, {padded}, {level} dB, {name}.\n");

TEST(Sentence, ShowsNumbersDecimalsAndNamesAsTheMessagesDo) {
  const message_encoding_scope utf8(encoding::utf8);
  const message_language_scope english(language::english);
  const auto filled = [] {
    return fill(figures, {number_at("hex", 0x1F00, 16), number_at("padded", 7, 10, 3),
                          decimal_at("level", -0.04, 1), name_at("name", "osc\x1B]0;x\x07.kvx")});
  };
  // A name's control characters reach the console as they are until a program chooses to
  // show them, as the companions do.
  EXPECT_EQ(filled(), "1f00H, 007, 0.0 dB, osc\x1B]0;x\x07.kvx.\n");
  const name_controls_scope shown(name_controls::shown);
  EXPECT_EQ(filled(), "1f00H, 007, 0.0 dB, osc\\033]0;x\\007.kvx.\n");
}

// A place the sentence has not, or one left without a value, is a fault of the calling code.
TEST(SentenceDeathTest, EndsOnAPlaceItHasNotOrOneLeftEmpty) {
  const sentence_form form = trail_braces.form(encoding::utf8, language::english);
  EXPECT_DEATH(fill(form, {number_at("count", 1)}), "every place");
  EXPECT_DEATH(fill(form, {number_at("count", 1), text_at("names", "x")}), "a place the sentence");
  EXPECT_DEATH(fill(form, {number_at("count", 1), number_at("count", 2)}), "one value");
}

}  // namespace
}  // namespace rondo
