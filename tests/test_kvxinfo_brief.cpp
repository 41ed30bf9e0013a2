#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "kvx/header.hpp"
#include "kvxinfo/brief_table.hpp"
#include "kvxinfo/kvxinfo_command.hpp"
#include "kvxinfo/kvxinfo_run.hpp"
#include "support/kvx_bytes.hpp"
#include "support/memory_console.hpp"
#include "support/sjis_oracle.hpp"
#include "support/temp_dir.hpp"
#include "text/encoding.hpp"

namespace rondo {
namespace {

using test::bytes;

// 11025 samples at 22050 Hz with a loop at 5512; 300 samples at 44100 Hz without.
const kvx_fields looped16 = test::header_fields(1, 22050, 2, 5512, loop_on);
// Valid with a body of 300 bytes, so 301 gives the invalid row.
const kvx_fields plain8 = test::header_fields(0, 300, 0, 0, loop_off);

class BriefRun : public test::temp_dir_test {
 protected:
  struct result {
    int status;
    std::string out;
  };
  // Arguments that start with "--" go through as options, the others become paths in the temporary
  // folder. The status and the text of the same run are returned together.
  result run(std::vector<std::string> arguments) {
    std::vector<std::string> paths;
    for (std::string& argument : arguments) {
      paths.push_back(argument.starts_with("--") ? argument : path(argument).string());
    }
    // Made after paths is complete, because growing the vector could move the strings these views
    // point to.
    const std::vector<std::string_view> views(paths.begin(), paths.end());
    test::memory_console console;
    const int status = run_kvxinfo(views, console.stream());
    return {status, console.text()};
  }
  // The rows show the full path, so expected text has to be built with it.
  std::string shown(const std::string& name) const { return path(name).string(); }
};

// Every kind of row: valid with and without a loop, invalid, a WAVE file, one that is not
// there; the columns aligned, the causes in the messages' words, the total over the valid ones.
TEST_F(BriefRun, ListsOneAlignedRowPerFileAndTheTotalOfTheValidOnes) {
  write_file("piano.kvx", test::filled_kvx(looped16, 22050));
  write_file("hat.kvx", test::filled_kvx(plain8, 300));
  write_file("bad.kvx", test::filled_kvx(plain8, 301));
  write_file("take.wav", test::simple_wave({}, bytes(4, 0)));
  // The missing file comes last, and its status outranks that of the invalid one.
  const result r = run({"--brief", "piano.kvx", "hat.kvx", "bad.kvx", "take.wav", "none.kvx"});
  EXPECT_EQ(r.status, kvxinfo_some_unreadable);
  // File sizes include the header: 22050 + 256 = 22306 and 300 + 256 = 556, together 22862. The
  // durations are 11025 / 22050 = 0.500 and 300 / 44100, rounded to 0.007. Rows with a message are
  // not padded: the text follows two spaces after the name.
  EXPECT_EQ(r.out, shown("piano.kvx") + "  16  22050  11025  0.500  5512  22306\n" +
                       shown("hat.kvx") + "     8  44100    300  0.007     -    556\n" +
                       shown("bad.kvx") +
                       test::sjis(u8"  データ長301バイトがヘッダーのサンプル数に合いません"
                                  u8"(300バイトのはず)。\n") +
                       shown("take.wav") +
                       test::sjis(u8"  WAVEファイルです。kvxファイルにはRONDOで変換します。\n") +
                       shown("none.kvx") + test::sjis(u8"  が見つかりません。\n") +
                       test::sjis(u8"全2ファイル、22862バイト\n"));
}

// Fifty files of different lengths: fifty rows and the total line, and the sum is exact.
TEST_F(BriefRun, FiftyFilesGiveFiftyOneLinesWithTheirSum) {
  std::vector<std::string> arguments{"--brief"};
  std::uint64_t sum = 0;
  for (std::uint32_t i = 1; i <= 50; ++i) {
    const std::string name = "s" + std::to_string(i) + ".kvx";
    // Bodies run from 10 to 500 bytes and names have one or two digits, so several columns need
    // padding.
    write_file(name, test::filled_kvx(test::header_fields(0, i * 10, 4, 0, loop_off), i * 10));
    arguments.push_back(name);
    // Adds up to 50 * 256 + 10 * 1275 = 25550.
    sum += kvx_header_size + i * 10;
  }
  const result r = run(arguments);
  EXPECT_EQ(r.status, kvxinfo_all_valid);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < r.out.size();) {
    const std::size_t end = r.out.find('\n', at);
    lines.push_back(r.out.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 51U);
  EXPECT_EQ(lines.back(),
            test::sjis(u8"全50ファイル、") + std::to_string(sum) + test::sjis(u8"バイト"));
  // Stops before the total line, which has its own shape. Equal lengths show that the columns line
  // up.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_EQ(lines[i].size(), lines[0].size()) << lines[i];
  }
}

TEST_F(BriefRun, IsAUsageErrorBesideJson) {
  write_file("hat.kvx", test::filled_kvx(plain8, 300));
  const result r = run({"--brief", "--json", "hat.kvx"});
  EXPECT_EQ(r.status, kvxinfo_usage);
  // What is wrong goes to standard error, in one line; the report stays empty.
  EXPECT_EQ(r.out, "");
}

TEST(BriefCommand, TakesBriefAnywhere) {
  // "--br" is enough of the option's name to be recognised.
  const std::vector<std::string_view> arguments{"a.kvx", "--br", "b.kvx"};
  const auto command = parse_kvxinfo_command(arguments);
  ASSERT_TRUE(command);
  EXPECT_TRUE(command->brief);
  EXPECT_FALSE(command->json);
}

// A wide character takes two columns of a terminal, in either encoding, so that a Japanese
// name lines up with an ASCII one.
TEST(BriefTable, AlignsWideNamesByTheirColumns) {
  // Set before any width is measured, since the same bytes would be split into characters
  // differently in Shift-JIS.
  const message_encoding_scope utf8(encoding::utf8);
  EXPECT_EQ(display_width("abc"), 3U);
  // Three characters of two columns and four of one make 10, although the name has 13 bytes.
  EXPECT_EQ(display_width(reinterpret_cast<const char*>(u8"ピアノ.kvx")), 10U);
  // A half-width katakana takes one column, so the width does not follow from the byte count,
  // which is three here.
  EXPECT_EQ(display_width(reinterpret_cast<const char*>(u8"ｱ")), 1U);
  EXPECT_EQ(display_width(reinterpret_cast<const char*>(u8"é")), 1U);
  brief_table table;
  const bytes file = test::filled_kvx(plain8, 300);
  const kvx_summary summary = inspect_kvx(file, file.size());
  table.add_valid(reinterpret_cast<const char*>(u8"ピアノ.kvx"), summary);
  table.add_valid("piano_long.kvx", summary);
  // The names are 10 and 14 columns wide, so the first gets four spaces of padding before the
  // usual two. Both rows hold 556 bytes, which gives the total of 1112.
  EXPECT_EQ(table.text(),
            reinterpret_cast<const char*>(u8"ピアノ.kvx      8  44100  300  0.007  -  556\n"
                                          u8"piano_long.kvx  8  44100  300  0.007  -  556\n"
                                          u8"全2ファイル、1112バイト\n"));
}

}  // namespace
}  // namespace rondo
