// File names beyond ASCII all the way through kvxprep: the command line, the folder listed, the
// sound file read, the output written aside and moved into place, and the name in a message.
// On Windows the names are UTF-16 at every system call.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "support/case_table.hpp"
#include "support/kvxprep_runs.hpp"
#include "support/sjis_oracle.hpp"
#include "support/sound_files.hpp"
#include "support/wave_builder.hpp"

namespace rondo {
namespace {

using test::utf8;

std::vector<double> tone(std::size_t frames, int channels) {
  std::vector<double> samples;
  for (std::size_t i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      samples.push_back(0.5 * std::sin(2 * std::numbers::pi * 0.01 * static_cast<double>(i)));
    }
  }
  return samples;
}

class KvxprepNames : public test::kvxprep_test {
 protected:
  void SetUp() override {
    test::kvxprep_test::SetUp();
    std::filesystem::create_directories(path(utf8(u8"キット")));
    std::filesystem::create_directories(path(utf8(u8"出力")));
    const test::sound_format export_format{SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 48000};
    test::write_sound(path(utf8(u8"キット/キック.wav")), export_format, tone(4800, 2),
                      {{SF_LOOP_FORWARD, 1200, 3600}});
    test::write_sound(path(utf8(u8"キット/スネア.flac")),
                      {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 44100}, tone(2000, 1));
  }
};

TEST_F(KvxprepNames, FolderAndFilesNamedInKatakanaConvert) {
  const test::program_result result =
      kvxprep({"-q", "-d", utf8(u8"出力"), "-r", "22050", utf8(u8"キット")});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(files(),
            (std::vector<std::string>{utf8(u8"キット/キック.wav"), utf8(u8"キット/スネア.flac"),
                                      utf8(u8"出力/キック.kvx"), utf8(u8"出力/スネア.kvx")}));
  const auto kick = test::decode_kvx(read_file(utf8(u8"出力/キック.kvx")));
  ASSERT_TRUE(kick);
  EXPECT_GT(kick->sample_count, 0U);
  EXPECT_EQ(kick->loop_mode, 0xFF);  // the export's loop came along
}

TEST_F(KvxprepNames, AMessageNamesTheFileAsItWasGiven) {
  write_file(utf8(u8"キット/壊れた.wav"), test::bytes{'R', 'I', 'F', 'F'});
  const test::program_result result = kvxprep({"-q", utf8(u8"キット/壊れた.wav")});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_NE(result.err.find(utf8(u8"ファイル[キット/壊れた.wav]")), std::string::npos)
      << result.err;
  EXPECT_EQ(files().size(), 3U);
}

// On Windows a name in a Shift_JIS message shows in code page 932, the names of the other input
// and of the output as well as the file's own.
TEST_F(KvxprepNames, EveryNameOfAMessageShowsInItsEncoding) {
  RONDO_SKIP_WHERE_MISSING(test::missing::code_page_932_names);
  const std::string kick = utf8(u8"キット/キック.wav");
  const test::program_result result = test::run_program(
      KVXPREP_PROGRAM, {"-q", "-r", "22050", kick, kick},
      {.directory = dir_, .environment = {{"RONDO_ENCODING", "SHIFT_JIS"}, {"RONDO_LANG", "ja"}}});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(test::lines_of_console(result.err),
            test::sjis(u8"ファイル[キット/キック.wav]の出力[キット/キック.kvx]は、"
                       u8"先の入力[キット/キック.wav]の出力と同じ名前です。\n"));
}

// A name's control characters are shown as escapes in every line kvxprep prints, so that none
// reaches the terminal and a line of -n or -v stays one line.
struct shown_name_case : test::named_case {
  std::string input;  // a WAVE file of 20 frames at 22050 Hz, 16 bits
  std::vector<std::string> args;
  std::u8string err;
  int status = 0;
  std::u8string out = u8"";  // the lines of -n
};

class KvxprepShownNames : public test::kvxprep_test,
                          public ::testing::WithParamInterface<shown_name_case> {};

TEST_P(KvxprepShownNames, ShowTheirControlCharactersAsEscapes) {
  RONDO_SKIP_WHERE_MISSING(test::missing::control_character_names);
  const shown_name_case& c = GetParam();
  write_file(c.input, test::simple_wave({}, test::bytes(40, 0)));
  const test::program_result result = kvxprep(c.args);
  EXPECT_EQ(result.exit_status, c.status);
  EXPECT_EQ(result.err, utf8(c.err));
  EXPECT_EQ(result.out, utf8(c.out));
}

const std::u8string line_tail = u8": 22050Hz、16ビット、20フレーム、296バイト、ループなし\n";

INSTANTIATE_TEST_SUITE_P(
    Names, KvxprepShownNames,
    ::testing::Values(
        shown_name_case{{"DryRunLineOfANameWithALineBreak"},
                        "a\nb.wav",
                        {"-n", "a\nb.wav"},
                        u8"",
                        0,
                        u8"a\\nb.wav -> a\\nb.kvx" + line_tail},
        shown_name_case{{"VerboseLineOfANameThatSetsTheTitle"},
                        "osc\x1B]0;pwned\x07.wav",
                        {"-v", "osc\x1B]0;pwned\x07.wav"},
                        u8"osc\\033]0;pwned\\007.wav -> osc\\033]0;pwned\\007.kvx" + line_tail},
        shown_name_case{{"EveryNameOfAMessage"},
                        "t\tx.wav",
                        {"-n", "t\tx.wav", "t\tx.wav"},
                        u8"ファイル[t\\tx.wav]の出力[t\\tx.kvx]は、先の入力[t\\tx.wav]の出力と"
                        u8"同じ名前です。\n",
                        1,
                        u8"t\\tx.wav -> t\\tx.kvx" + line_tail},
        shown_name_case{{"MissingInputWithDeleteAndC1"},
                        "a.wav",
                        {"m\x1B[5m\x7F\xC2\x9B.wav"},
                        u8"ファイル[m\\033[5m\\177\\302\\233.wav]が見つかりません。\n",
                        1},
        shown_name_case{{"ValueOfAnOption"},
                        "a.wav",
                        {"-r", "4\x1B[8m", "a.wav"},
                        u8"オプション[--rate]の値[4\\033[8m]は使えません。"
                        u8"使い方は「kvxprep --help」で表示します。\n",
                        3}),
    test::case_name());

}  // namespace
}  // namespace rondo
