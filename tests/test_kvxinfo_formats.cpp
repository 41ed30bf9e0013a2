/*
 * Checks how kvxinfo answers when it is handed audio in another format instead of a kvx file. Each
 * table row pairs the bytes of a file with the sentence and the JSON problem expected for it. One
 * parameterized test writes those bytes to a temporary directory and runs kvxinfo on them in
 * process, first for text and then for JSON. A separate test calls the format rule directly, with
 * plain numbers and no file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "kvx/format_rule.hpp"
#include "kvxinfo/kvxinfo_run.hpp"
#include "support/case_table.hpp"
#include "support/memory_console.hpp"
#include "support/sjis_oracle.hpp"
#include "support/temp_dir.hpp"
#include "support/wave_builder.hpp"

namespace rondo {
namespace {

using test::bytes;

using test::starting_with;

bytes form(std::string_view type) {
  return test::form("FORM", type);
}

// RF64 is laid out as RIFF is, under its own first four bytes.
bytes rf64() {
  bytes out = test::riff({test::chunk("ds64", bytes(28, 0))});
  // Overwrites the first four bytes in place, so the size field and the chunks behind them stay as
  // the RIFF builder laid them out.
  std::copy_n("RF64", 4, out.begin());
  return out;
}

bytes wave_of(const test::format& f) {
  return test::simple_wave(f, bytes(8, 0));
}

struct format_case : test::named_case {
  bytes file;
  std::u8string text;  // behind "ファイル[name]は"
  // The one object expected in the problems array, without the brackets, which the test adds.
  std::string json_problem;
};

// WithParamInterface adds GetParam() to a fixture that has its own base; TestWithParam would bring
// in a second testing::Test.
class KvxinfoNamesTheFormat : public test::temp_dir_test,
                              public ::testing::WithParamInterface<format_case> {
 protected:
  std::pair<int, std::string> run(std::vector<std::string_view> options) {
    const std::string name = path("take").string();
    // This stores only a view of name, so name has to stay alive until run_kvxinfo returns.
    options.push_back(name);
    test::memory_console console;
    const int status = run_kvxinfo(options, console.stream());
    return {status, console.text()};
  }
};

TEST_P(KvxinfoNamesTheFormat, InTextAndJson) {
  const format_case& c = GetParam();
  // The name has no extension, so only the bytes can tell the format.
  write_file("take", c.file);
  const std::string name = path("take").string();
  const auto [status, text] = run({});
  // Sound audio still counts as invalid here, because the file is not a kvx file.
  EXPECT_EQ(status, kvxinfo_some_invalid);
  EXPECT_EQ(text, test::sjis(u8"ファイル[") + name + test::sjis(u8"]は" + c.text + u8"\n"));
  const auto [json_status, json] = run({"--json"});
  EXPECT_EQ(json_status, kvxinfo_some_invalid);
  // The closing bracket right after the object makes a second problem fail the match, while the
  // other fields of the report stay free to change.
  EXPECT_NE(json.find(",\"valid\":false,\"problems\":[" + c.json_problem + "]"), std::string::npos)
      << json;
}

// Shared by all the WAVE rows: in JSON they look alike, and only the text tells their reasons
// apart. 82 is the code of the R in RIFF.
const std::string wave_problem = R"({"check":"wave_file","offset":0,"expected":90,"found":82})";

std::string sound_problem(std::string_view format, std::uint8_t first) {
  // to_string promotes the byte to int, so it prints a number and not a character: 'f' gives
  // "found":102.
  return R"({"check":"not_kvx","format":")" + std::string(format) +
         R"(","offset":0,"expected":90,"found":)" + std::to_string(first) + "}";
}

// Begins with the bracket that for_kvxprep opens, so it only makes sense behind that text.
constexpr std::u8string_view kvxprep_converts = u8")。kvxファイルにはkvxprepで変換します。";

std::u8string for_kvxprep(std::u8string_view found) {
  return u8"WAVEファイルです(" + std::u8string(found) + std::u8string(kvxprep_converts);
}

// The Wave64 row passes its length of 16 because the bytes end in zeros, where a plain C string
// would stop.
INSTANTIATE_TEST_SUITE_P(
    Files, KvxinfoNamesTheFormat,
    ::testing::Values(
        format_case{{"Flac"},
                    starting_with("fLaC"),
                    u8"FLACファイルです。kvxファイルにはkvxprepで変換します。",
                    sound_problem("flac", 'f')},
        format_case{{"Aiff"},
                    form("AIFF"),
                    u8"AIFFファイルです。kvxファイルにはkvxprepで変換します。",
                    sound_problem("aiff", 'F')},
        format_case{{"AiffC"},
                    form("AIFC"),
                    u8"AIFFファイルです。kvxファイルにはkvxprepで変換します。",
                    sound_problem("aiff", 'F')},
        format_case{{"Ogg"},
                    starting_with("OggS"),
                    u8"Oggファイルです。kvxファイルにはkvxprepで変換します。",
                    sound_problem("ogg", 'O')},
        format_case{{"Caf"},
                    starting_with("caff"),
                    u8"CAFファイルです。kvxファイルにはkvxprepで変換します。",
                    sound_problem("caf", 'c')},
        format_case{
            {"Wave64"},
            starting_with(std::string_view("riff\x2E\x91\xCF\x11\xA5\xD6\x28\xDB\x04\xC1\x00\x00",
                                           16)),
            u8"Wave64ファイルです。kvxファイルにはkvxprepで変換します。",
            sound_problem("w64", 'r')},
        format_case{{"Rf64"},
                    rf64(),
                    u8"RF64ファイルです。kvxファイルにはkvxprepで変換します。",
                    sound_problem("rf64", 'R')},
        // WAVE files: RONDO's rule says whether RONDO converts it or kvxprep does, and why.
        format_case{{"WaveRondoConverts"},
                    wave_of({}),
                    u8"WAVEファイルです。kvxファイルにはRONDOで変換します。",
                    wave_problem},
        format_case{
            {"WaveInStereo"}, wave_of({.channels = 2}), for_kvxprep(u8"2チャンネル"), wave_problem},
        format_case{{"WaveOfADaw"},
                    wave_of({.channels = 2, .rate = 48000, .bits = 24}),
                    for_kvxprep(u8"2チャンネル、24ビット、48000Hz"),
                    wave_problem},
        format_case{{"WaveInFloat"},
                    wave_of({.tag = 3, .bits = 32}),
                    for_kvxprep(u8"リニアPCMではない、32ビット"),
                    wave_problem},
        format_case{{"WaveWithJunkFirst"},
                    test::riff({test::chunk("JUNK", bytes(28, 0)),
                                test::chunk("fmt ", test::fmt_payload({})),
                                test::chunk("data", bytes(8, 0))}),
                    for_kvxprep(u8"fmtの前にJUNKチャンク"),
                    wave_problem},
        format_case{{"WaveWithoutFormat"},
                    test::riff({test::chunk("data", bytes(8, 0))}),
                    u8"WAVEファイルですが、fmt チャンクが見つかりません。",
                    wave_problem},
        format_case{{"WaveCutShortBeforeItsFormat"},
                    test::riff({test::chunk("JUNK", bytes(28, 0), 4000)}),
                    u8"WAVEファイルですが、fmt チャンクが見つかりません。",
                    wave_problem}),
    test::case_name());

// RONDO's own rule over the numbers of a format chunk: what it accepts, part by part.
TEST(RondoFormatFit, JudgesEachPartOnItsOwn) {
  EXPECT_TRUE(rondo_format_fit(true, 1, 16, 22050).accepted());
  EXPECT_TRUE(rondo_format_fit(true, 1, 8, 31250).accepted());
  // Three parts fail at once and linear_pcm still holds, so one failure must not hide or spoil
  // another.
  const format_fit daw = rondo_format_fit(true, 2, 24, 48000);
  EXPECT_TRUE(daw.linear_pcm);
  EXPECT_FALSE(daw.mono);
  EXPECT_FALSE(daw.width);
  EXPECT_FALSE(daw.rate);
  EXPECT_FALSE(rondo_format_fit(false, 1, 16, 22050).accepted());
  // 22051 lies between the accepted 22050 and 31250, so the rule cannot be a plain range of rates.
  EXPECT_FALSE(rondo_format_fit(true, 1, 16, 22051).accepted());
}

}  // namespace
}  // namespace rondo
