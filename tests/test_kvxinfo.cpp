#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvx/header.hpp"
#include "kvxinfo/kvx_report.hpp"
#include "kvxinfo/kvxinfo_command.hpp"
#include "kvxinfo/kvxinfo_run.hpp"
#include "support/case_table.hpp"
#include "support/kvx_bytes.hpp"
#include "support/memory_console.hpp"
#include "support/sjis_oracle.hpp"
#include "support/temp_dir.hpp"
#include "support/wave_builder.hpp"
#include "wave/sound_container.hpp"
#include "wording/container_text.hpp"

namespace rondo {
namespace {

using test::bytes;

// 22051 bytes make 11025 samples with one byte over, which still counts as a valid file. The loop
// address 5512 appears as 1588H in the text report and in decimal in JSON.
const kvx_fields looped16 = test::header_fields(1, 22051, 2, 5512, loop_on);
// One sample per byte, so a body of 300 bytes fits and 299 or 301 does not. Rate code 10 is the
// highest in the table, 31250 Hz.
const kvx_fields plain8 = test::header_fields(0, 300, 10, 0, loop_off);

TEST(KvxinfoReport, ShowsTheDecodedHeader) {
  const bytes file = test::filled_kvx(looped16, 22051);
  test::memory_console console;
  print_text_report(console.stream(), "piano.kvx", inspect_kvx(file, file.size()));
  EXPECT_EQ(console.text(), test::sjis(u8"ファイル[piano.kvx]\n"
                                       u8"  サンプル幅: 16ビット\n"
                                       u8"  周波数コード: 2 (22050Hz)\n"
                                       u8"  サンプル数: 11025\n"
                                       u8"  ループ: あり (ループアドレス:1588H)\n"
                                       u8"  データ長: 22051バイト\n"
                                       u8"  正常なkvxファイルです。\n"));
}

TEST(KvxinfoReport, ListsEveryProblemUnderTheFields) {
  // One body byte short; with the two changed bytes below, the file has three separate problems.
  bytes file = test::filled_kvx(plain8, 299);
  // One past the range that the error message gives, 00H to 0AH. The report still shows the
  // number, with the rate as unknown, and goes on to the later checks.
  file[11] = 12;
  file[100] = 0;
  test::memory_console console;
  print_text_report(console.stream(), "x.kvx", inspect_kvx(file, file.size()));
  // Problems follow the file: offset 11, offset 100, then the body length. The decoded fields are
  // printed even though the file is invalid.
  EXPECT_EQ(console.text(),
            test::sjis(u8"ファイル[x.kvx]\n"
                       u8"  サンプル幅: 8ビット\n"
                       u8"  周波数コード: 12 (不明)\n"
                       u8"  サンプル数: 300\n"
                       u8"  ループ: なし\n"
                       u8"  データ長: 299バイト\n"
                       u8"  エラー: オフセット11(0BH): 周波数コードは00Hから0AHのはずが0CHです。\n"
                       u8"  エラー: オフセット100(64H): FFHのはずが00Hです。\n"
                       u8"  エラー: データ長299バイトがヘッダーのサンプル数に合いません(300バイトの"
                       u8"はず)。\n"
                       u8"  kvxファイルとして正しくありません。\n"));
}

TEST(KvxinfoReport, JsonIsOneObjectPerLine) {
  const bytes file = test::filled_kvx(looped16, 22051);
  test::memory_console console;
  print_json_report(console.stream(), "piano.kvx", inspect_kvx(file, file.size()));
  bytes broken = test::filled_kvx(plain8, 300);
  // Neither on nor off. The JSON gives the raw loop_mode 7 beside "loop":false, and the problem
  // names both accepted values, 255 and 1.
  broken[14] = 7;
  print_json_report(console.stream(), "b.kvx", inspect_kvx(broken, broken.size()));
  // Ten bytes are too few to decode, so the object goes from "valid" straight to "problems",
  // without the fields. The single problem has no "or" because just one value, 256, is expected.
  print_json_report(console.stream(), "short", inspect_kvx(bytes(10, 0), 10));
  // An unreadable file gets "error" in place of the problem and warning lists.
  print_json_unreadable(console.stream(), "gone.kvx", input_cause::missing);
  EXPECT_EQ(console.text(),
            "{\"file\":\"piano.kvx\",\"readable\":true,\"valid\":true,\"bits\":16,\"rate_code\":2,"
            "\"sample_rate\":22050,\"sample_count\":11025,\"loop\":true,\"loop_mode\":255,"
            "\"loop_address\":5512,\"body_length\":22051,\"problems\":[],\"warnings\":[]}\n"
            "{\"file\":\"b.kvx\",\"readable\":true,\"valid\":false,\"bits\":8,\"rate_code\":10,"
            "\"sample_rate\":31250,\"sample_count\":300,\"loop\":false,\"loop_mode\":7,"
            "\"loop_address\":0,\"body_length\":300,\"problems\":[{\"check\":\"loop_mode\","
            "\"offset\":14,\"expected\":255,\"or\":1,\"found\":7}],\"warnings\":[]}\n"
            "{\"file\":\"short\",\"readable\":true,\"valid\":false,\"problems\":[{\"check\":"
            "\"header_length\",\"offset\":10,\"expected\":256,\"found\":10}],\"warnings\":[]}\n"
            "{\"file\":\"gone.kvx\",\"readable\":false,\"valid\":false,\"error\":\"missing\"}\n");
}

TEST(KvxinfoReport, JsonStringsEscapeWhatJsonReserves) {
  // The newline is written as a four-digit code instead of the short form, and 7F is escaped too,
  // although JSON does not require that. The split into quote, backslash and control bytes covers
  // each kind of escape.
  EXPECT_EQ(json_string("a\"b\\c\n\x01\x7F"), "\"a\\\"b\\\\c\\u000a\\u0001\\u007f\"");
  // Characters beyond ASCII stay as they are, which JSON allows in UTF-8 text.
  EXPECT_EQ(json_string("ピアノ.kvx"), "\"ピアノ.kvx\"");
}

TEST(KvxinfoReport, AWaveFileIsOneLine) {
  const bytes wave = test::simple_wave({1, 1, 22050, 16}, test::ramp(100));
  const auto container = sound_container_of(wave);
  // Stops the test before the empty optional would be dereferenced below.
  ASSERT_TRUE(container);
  test::memory_console console;
  print_text_other_format(console.stream(), "piano.wav", describe_container(*container));
  EXPECT_EQ(
      console.text(),
      test::sjis(u8"ファイル[piano.wav]はWAVEファイルです。kvxファイルにはRONDOで変換します。\n"));
}

// Each cause in its own words; a file that is not there keeps RONDO's message.
TEST(KvxinfoReport, AnUnreadableFileNamesItsCause) {
  // A single console collects both forms for each cause, so the expected text alternates between a
  // Shift-JIS line and a JSON line.
  test::memory_console console;
  for (const input_cause cause : {input_cause::missing, input_cause::not_regular,
                                  input_cause::permission, input_cause::read_failed}) {
    print_text_unreadable(console.stream(), "x", cause);
    print_json_unreadable(console.stream(), "x", cause);
  }
  // The part shared by the four JSON lines, between the file name and the cause.
  const std::string json = ",\"readable\":false,\"valid\":false,\"error\":";
  EXPECT_EQ(console.text(),
            test::sjis(u8"ファイル[x]が見つかりません。\n") + "{\"file\":\"x\"" + json +
                "\"missing\"}\n" + test::sjis(u8"ファイル[x]は通常のファイルではありません。\n") +
                "{\"file\":\"x\"" + json + "\"not_regular\"}\n" +
                test::sjis(u8"ファイル[x]を読む権限がありません。\n") + "{\"file\":\"x\"" + json +
                "\"permission\"}\n" + test::sjis(u8"ファイル[x]が読めません。\n") +
                "{\"file\":\"x\"" + json + "\"read_failed\"}\n");
}

struct name_case : test::named_case {
  std::string file_name;
  // The exact JSON members without braces. "file_hex" is expected just for names that are not
  // valid UTF-8, and it spells out the whole name: "caf" with a lone E9 gives 636166e9 and then
  // the rest, so the original bytes can be recovered.
  std::string fields;
};

class JsonFileFields : public ::testing::TestWithParam<name_case> {};

// The number of replacement characters depends on where a sequence breaks. E3 83 is a good start
// of a three-byte character, so both bytes together give one. C0 can start nothing, so C0 AF gives
// two. ED A0 80 would be a surrogate and is already wrong at its second byte, which gives three,
// and F4 90 80 80 gives four in the same way.
TEST_P(JsonFileFields, AreUtf8WithTheExactBytesBesideABadName) {
  EXPECT_EQ(json_file_fields(GetParam().file_name), GetParam().fields);
}

// One U+FFFD for each longest beginning of a sequence that breaks off, as Python's
// decode("utf-8", "replace") gives it.
INSTANTIATE_TEST_SUITE_P(
    Names, JsonFileFields,
    ::testing::Values(name_case{"Ascii", "a.kvx", "\"file\":\"a.kvx\""},
                      name_case{"Japanese", "ピアノ.kvx", "\"file\":\"ピアノ.kvx\""},
                      name_case{"FourByteCharacter", "\xF0\x9F\x8E\xB9",
                                "\"file\":\"\xF0\x9F\x8E\xB9\""},
                      name_case{"Latin1", "caf\xE9.kvx",
                                "\"file\":\"caf\xEF\xBF\xBD"
                                ".kvx\",\"file_hex\":\"636166e92e6b7678\""},
                      name_case{"CutShortAtTheEnd", "\xE3\x83",
                                "\"file\":\"\xEF\xBF\xBD"
                                "\",\"file_hex\":\"e383\""},
                      name_case{"CutShortBeforeAnotherLead", "\xE3\x83\xE3\x83\x94",
                                "\"file\":\"\xEF\xBF\xBD"
                                "ピ\",\"file_hex\":\"e383e38394\""},
                      name_case{"LoneContinuationBytes", "\x80\xBF",
                                "\"file\":\"\xEF\xBF\xBD"
                                "\xEF\xBF\xBD"
                                "\",\"file_hex\":\"80bf\""},
                      name_case{"Overlong", "\xC0\xAF",
                                "\"file\":\"\xEF\xBF\xBD"
                                "\xEF\xBF\xBD"
                                "\",\"file_hex\":\"c0af\""},
                      name_case{"Surrogate", "\xED\xA0\x80",
                                "\"file\":\"\xEF\xBF\xBD"
                                "\xEF\xBF\xBD"
                                "\xEF\xBF\xBD"
                                "\",\"file_hex\":\"eda080\""},
                      name_case{"BeyondTheLastCodePoint", "\xF4\x90\x80\x80",
                                "\"file\":\"\xEF\xBF\xBD"
                                "\xEF\xBF\xBD"
                                "\xEF\xBF\xBD"
                                "\xEF\xBF\xBD"
                                "\",\"file_hex\":\"f4908080\""},
                      name_case{"EscapesInABadName", "\"\xFF\n",
                                "\"file\":\"\\\"\xEF\xBF\xBD"
                                "\\u000a\",\"file_hex\":\"22ff0a\""}),
    test::case_name());

TEST(KvxinfoCommand, TakesJsonAnywhereAndNeedsAFile) {
  // The option stands between two files: it must be recognised there, and the files must keep
  // their order.
  const std::vector<std::string_view> files{"a.kvx", "--json", "b.kvx"};
  const auto command = parse_kvxinfo_command(files);
  ASSERT_TRUE(command);
  EXPECT_TRUE(command->json);
  EXPECT_EQ(command->files, (std::vector<std::string>{"a.kvx", "b.kvx"}));
  // An option alone is not enough, since there would be nothing to report on.
  const std::vector<std::string_view> only_option{"--json"};
  EXPECT_FALSE(parse_kvxinfo_command(only_option));
  // Refused although a file follows. It shares "--ver" with "--version" but is not a beginning of
  // it.
  const std::vector<std::string_view> unknown{"--verbose", "a.kvx"};
  EXPECT_FALSE(parse_kvxinfo_command(unknown));
  EXPECT_FALSE(parse_kvxinfo_command({}));
  // There is no one-letter form of the option.
  const std::vector<std::string_view> short_option{"-j", "a.kvx"};
  EXPECT_FALSE(parse_kvxinfo_command(short_option));
}

// getopt_long's rules: anywhere, a unique prefix, and "--" before names that look like options.
TEST(KvxinfoCommand, TakesHelpAndVersionAnywhereWithoutAFile) {
  const std::vector<std::string_view> help{"a.kvx", "--help"};
  EXPECT_TRUE(parse_kvxinfo_command(help)->help);
  // Accepted without a file, unlike "--json" alone.
  const std::vector<std::string_view> version{"--vers"};
  EXPECT_TRUE(parse_kvxinfo_command(version)->version);
  // "--js" is short for "--json". After "--" the parser stops looking for options, so "--help" and
  // "-x" become file names and the help flag stays off.
  const std::vector<std::string_view> ended{"--js", "--", "--help", "-x"};
  const auto command = parse_kvxinfo_command(ended);
  ASSERT_TRUE(command);
  EXPECT_TRUE(command->json);
  EXPECT_FALSE(command->help);
  EXPECT_EQ(command->files, (std::vector<std::string>{"--help", "-x"}));
}

class KvxinfoRun : public test::temp_dir_test {
 protected:
  // Places each name in the temporary folder and returns the exit status; the printed text is
  // dropped. Since options would be turned into paths too, this helper is for file names alone.
  int run(const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& name : names) {
      paths.push_back(path(name).string());
    }
    // The views point into the strings in paths, so they are made after the last push_back, which
    // could move those strings.
    const std::vector<std::string_view> arguments(paths.begin(), paths.end());
    test::memory_console console;
    return run_kvxinfo(arguments, console.stream());
  }
};

TEST_F(KvxinfoRun, TheStatusIsTheWorstOfAllFiles) {
  write_file("good.kvx", test::filled_kvx(plain8, 300));
  // 301 bytes against a count of 300: readable but invalid.
  write_file("bad.kvx", test::filled_kvx(plain8, 301));
  EXPECT_EQ(run({"good.kvx", "good.kvx"}), kvxinfo_all_valid);
  // The bad file stands between two good ones, so the status cannot come from the first or the
  // last file alone.
  EXPECT_EQ(run({"good.kvx", "bad.kvx", "good.kvx"}), kvxinfo_some_invalid);
  // Unreadable outranks invalid. The same pair in reverse order below shows that the order does
  // not matter.
  EXPECT_EQ(run({"missing.kvx", "bad.kvx"}), kvxinfo_some_unreadable);
  EXPECT_EQ(run({"bad.kvx", "missing.kvx"}), kvxinfo_some_unreadable);
  EXPECT_EQ(run({}), kvxinfo_usage);
}

}  // namespace
}  // namespace rondo
