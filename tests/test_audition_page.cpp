// kvxinfo --html as a user runs it: the page it leaves, what it embeds and names, and where it
// refuses to write. The page's script is run in a browser by audition_page_browser.py.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kvx/header_layout.hpp"
#include "support/companion_files.hpp"
#include "support/file_bytes.hpp"
#include "support/kvx_bytes.hpp"
#include "support/platform.hpp"
#include "support/program_runs.hpp"

namespace rondo {
namespace {

namespace fs = std::filesystem;
using test::bytes;
using test::program_case;
using test::ProgramRun;

const bytes& kvx = test::companion_kvx;
// companion_kvx's body, 80 00 7F, in base64.
constexpr std::string_view kvx_body = "\"body\":\"gAB/\"";
const bytes broken = [] {
  bytes out = kvx;
  out[20] = 0;
  return out;
}();

const std::u8string a_report =
    u8"ファイル[a.kvx]\n  サンプル幅: 8ビット\n  周波数コード: 4 (11025Hz)\n  サンプル数: 3\n"
    u8"  ループ: あり (ループアドレス:2H)\n  ループのつなぎ目: 0.0 dB\n  ループの段差: —\n  "
    u8"データ長: 3バイト\n"
    u8"  正常なkvxファイルです。\n";
std::u8string report_of(std::u8string_view name) {
  return u8"ファイル[" + std::u8string(name) + a_report.substr(a_report.find(u8']'));
}

std::string page_of(const fs::path& dir, const char* name = "page.html") {
  const bytes content = test::read_bytes(dir / name);
  return std::string(content.begin(), content.end());
}

// A complete page: the markup's end behind the script.
void expect_whole_page(const std::string& page) {
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"ja\">")) << page.substr(0, 80);
  EXPECT_TRUE(page.ends_with("</script>\n</body>\n</html>\n"));
}

std::size_t occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// A body of 9 MiB of an 8-bit file without a loop: two of them pass the page's 16 MiB.
constexpr std::uint32_t big_body = 9 * 1024 * 1024;
const std::u8string big_report =
    u8"]\n  サンプル幅: 8ビット\n  周波数コード: 4 (11025Hz)\n  サンプル数: 9437184\n"
    u8"  ループ: なし\n  データ長: 9437184バイト\n  正常なkvxファイルです。\n";
void make_big_files(const fs::path& dir) {
  const bytes big =
      test::filled_kvx(test::header_fields(false, big_body, 4, 0, rondo::loop_off), big_body);
  test::write_bytes(dir / "big1.kvx", big);
  test::write_bytes(dir / "big2.kvx", big);
}

// A hostile name: markup's own characters and the end of a script element, which a space ends
// as well as a ">".
const std::string hostile = "</script x>&\"'.kvx";

INSTANTIATE_TEST_SUITE_P(
    AuditionPage, ProgramRun,
    ::testing::Values(
        program_case{.name = "APageOfAValidFile",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"a.kvx", kvx}},
                     .args = {"--html", "page.html", "a.kvx"},
                     .out = a_report,
                     .status = 0,
                     .folder = std::vector<std::string>{"a.kvx", "page.html"},
                     .verify =
                         [](const fs::path& dir) {
                           const std::string page = page_of(dir);
                           expect_whole_page(page);
                           EXPECT_NE(page.find("<h2>a.kvx</h2>"), std::string::npos);
                           EXPECT_NE(page.find("{\"name\":\"a.kvx\",\"rate\":11025,\"bits\":8,"
                                               "\"frames\":3,\"loop\":2,"),
                                     std::string::npos);
                           EXPECT_NE(page.find(kvx_body), std::string::npos);
                           // The picture, inline, without its XML declaration.
                           EXPECT_NE(page.find("<div class=\"picture\"><svg "), std::string::npos);
                           EXPECT_EQ(page.find("<?xml"), std::string::npos);
                           // The seam and the step, undefined for a loop of one frame.
                           EXPECT_NE(page.find(test::utf8(u8"<dt>つなぎ目</dt><dd>0.0 dB</dd>"
                                                          u8"</div><div><dt>段差</dt><dd>—</dd>")),
                                     std::string::npos);
                         }},
        // The page never takes the name of a picture of the same run: the picture is drawn.
        program_case{.name = "APageNeverTakesThePicturesName",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"a.kvx", kvx}},
                     .args = {"--plot", "p.svg", "--html", "p.svg", "a.kvx"},
                     .out = u8"ファイル[p.svg]が開けません。\n" + a_report,
                     .status = 4,
                     .folder = std::vector<std::string>{"a.kvx", "p.svg"},
                     .verify =
                         [](const fs::path& dir) {
                           EXPECT_TRUE(page_of(dir, "p.svg").starts_with("<?xml"));
                         }},
        program_case{.name = "APageNamesHostileNamesEscaped",
                     .program = KVXINFO_PROGRAM,
                     .args = {"--html", "page.html", hostile},
                     .out = report_of(u8"</script x>&\"'.kvx"),
                     .status = 0,
                     .setup =
                         [](const fs::path& dir) {
                           if (test::on_windows) {
                             GTEST_SKIP() << "Windows names cannot hold < > or \"";
                           }
                           fs::create_directory(dir / "<");
                           test::write_bytes(dir / hostile, kvx);
                         },
                     .verify =
                         [](const fs::path& dir) {
                           const std::string page = page_of(dir);
                           expect_whole_page(page);
                           EXPECT_NE(page.find("<h2>&lt;/script x&gt;&amp;&quot;&#39;.kvx</h2>"),
                                     std::string::npos);
                           EXPECT_NE(
                               page.find("{\"name\":\"\\u003c/script x\\u003e\\u0026\\\"'.kvx\""),
                               std::string::npos);
                           // The data block's and the page's own script elements end, nothing else.
                           EXPECT_EQ(occurrences(page, "</script"), 2);
                           EXPECT_EQ(occurrences(page, "<script"), 2);
                           EXPECT_NE(page.find(kvx_body), std::string::npos);
                         }},
        // The bodies of one page add up to 16 MiB at most: the second big file's is left out,
        // with a note, and the small one behind it still fits.
        program_case{
            .name = "APageLeavesOutBodiesPastItsLimit",
            .program = KVXINFO_PROGRAM,
            .files = {{"a.kvx", kvx}},
            .args = {"--html", "page.html", "big1.kvx", "big2.kvx", "a.kvx"},
            .out = u8"ファイル[big1.kvx" + big_report + u8"ファイル[big2.kvx" + big_report +
                   a_report,
            .status = 0,
            .setup = make_big_files,
            .verify =
                [](const fs::path& dir) {
                  const std::string page = page_of(dir);
                  expect_whole_page(page);
                  const std::string note = test::utf8(
                      u8"<p class=\"note\">ページに入れる音は合わせて16 "
                      u8"MiBまでのため、このサンプルの音は入っていません。</p>");
                  const std::size_t second = page.find("<h2>big2.kvx</h2>");
                  const std::size_t third = page.find("<h2>a.kvx</h2>");
                  EXPECT_EQ(page.find(note), page.find(note, second)) << "the note is big2's";
                  EXPECT_LT(page.find(note, second), third);
                  EXPECT_EQ(occurrences(page, note), 1);
                  EXPECT_NE(page.find("\"loop\":null,\"body\":null}", second), std::string::npos);
                  EXPECT_LT(page.find("\"loop\":null,\"body\":null}"), third);
                  EXPECT_NE(page.find(kvx_body, third), std::string::npos);
                  // The first body in whole: 9 MiB of 0x11 bytes in base64.
                  EXPECT_LT(page.find("\"body\":\"ERER"), second);
                  EXPECT_GT(page.size(), std::size_t{big_body} / 3 * 4);
                  EXPECT_LT(page.size(), std::size_t{big_body} / 3 * 4 + 2 * 1024 * 1024);
                  // Its figures and its picture stay.
                  EXPECT_NE(page.find("<div class=\"picture\">", second), std::string::npos);
                  EXPECT_LT(page.find("<div class=\"picture\">", second), third);
                }},
        // An invalid file is named with its problems and not embedded; the page is in UTF-8
        // while the report is in Shift_JIS.
        program_case{
            .name = "APageNamesAnInvalidFileWithoutItsBody",
            .program = KVXINFO_PROGRAM,
            .files = {{"a.kvx", kvx}, {"b.kvx", broken}},
            .args = {"--html", "page.html", "b.kvx", "a.kvx"},
            .out = u8"ファイル[b.kvx]\n  サンプル幅: 8ビット\n  周波数コード: 4 (11025Hz)\n"
                   u8"  サンプル数: 3\n  ループ: あり (ループアドレス:2H)\n"
                   u8"  ループのつなぎ目: 0.0 dB\n  ループの段差: —\n  データ長: 3バイト\n"
                   u8"  エラー: オフセット20(14H): 5FHのはずが00Hです。\n"
                   u8"  kvxファイルとして正しくありません。\n" +
                   a_report,
            .status = 1,
            .verify =
                [](const fs::path& dir) {
                  const std::string page = page_of(dir);
                  expect_whole_page(page);
                  const std::size_t second = page.find("<h2>a.kvx</h2>");
                  EXPECT_LT(page.find(test::utf8(u8"<p class=\"note\">エラー: "
                                                 u8"オフセット20(14H): 5FHのはずが00Hです。</p>")),
                            second);
                  EXPECT_LT(page.find(test::utf8(
                                u8"<p class=\"note\">kvxファイルとして正しくありません。</p>")),
                            second);
                  EXPECT_LT(page.find("\"body\":null}"), second);
                  EXPECT_GT(page.find(kvx_body), second);
                }},
        // Files that cannot be read, files of other formats and a folder without kvx files are
        // named with the report's line.
        program_case{
            .name = "APageNamesWhatItCannotPlay",
            .program = KVXINFO_PROGRAM,
            .files = {{"a.wav", test::companion_wave}},
            .args = {"--html", "page.html", "none.kvx", "a.wav", "d"},
            .out = u8"ファイル[none.kvx]が見つかりません。\n"
                   u8"ファイル[a.wav]はWAVEファイルです。kvxファイルにはRONDOで変換します。\n"
                   u8"フォルダー[d]にkvxファイルがありません。\n",
            .status = 2,
            .setup = [](const fs::path& dir) { fs::create_directory(dir / "d"); },
            .verify =
                [](const fs::path& dir) {
                  const std::string page = page_of(dir);
                  expect_whole_page(page);
                  for (const char8_t* line : {
                           u8"ファイル[none.kvx]が見つかりません。",
                           u8"ファイル[a.wav]はWAVEファイルです。kvxファイルにはRONDOで"
                           u8"変換します。",
                           u8"フォルダー[d]にkvxファイルがありません。",
                       }) {
                    EXPECT_NE(page.find("<p class=\"note\">" + test::utf8(line) + "</p>"),
                              std::string::npos)
                        << test::utf8(line);
                  }
                  EXPECT_EQ(page.find("\"body\":\""), std::string::npos);
                }},
        program_case{
            .name = "APageInEnglish",
            .program = KVXINFO_PROGRAM,
            .files = {{"a.kvx", kvx}},
            .args = {"--brief", "--html=page.html", "a.kvx"},
            .out = u8"a.kvx  8  11025  3  0.000  2  259\ntotal: 1 file, 259 bytes\n",
            .status = 0,
            .messages = {.language = "en"},
            .verify =
                [](const fs::path& dir) {
                  const std::string page = page_of(dir);
                  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">"));
                  EXPECT_NE(page.find("<title>kvxinfo audition page</title>"), std::string::npos);
                  EXPECT_NE(page.find("data-play=\"held\">Play</button>"), std::string::npos);
                }},
        // Never over an input: by name, through a link, or as another name of the same file.
        program_case{.name = "APageNeverReplacesAnInput",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"a.kvx", kvx}, {"b.kvx", kvx}},
                     .args = {"--html", "b.kvx", "a.kvx", "b.kvx"},
                     .out = a_report + report_of(u8"b.kvx") + u8"ファイル[b.kvx]が開けません。\n",
                     .status = 4,
                     .after = {{"a.kvx", kvx}, {"b.kvx", kvx}},
                     .folder = std::vector<std::string>{"a.kvx", "b.kvx"}},
        program_case{
            .name = "APageNeverReplacesAnInputThroughALink",
            .program = KVXINFO_PROGRAM,
            .files = {{"a.kvx", kvx}},
            .args = {"--html", "page.html", "a.kvx"},
            .out = a_report + u8"ファイル[page.html]が開けません。\n",
            .status = 4,
            .after = {{"a.kvx", kvx}},
            .setup = [](const fs::path& dir) { test::make_symlink("a.kvx", dir / "page.html"); }},
        program_case{.name = "APageNeverReplacesAnInputOfAnotherName",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"a.kvx", kvx}},
                     .args = {"--html", "page.html", "a.kvx"},
                     .out = a_report + u8"ファイル[page.html]が開けません。\n",
                     .status = 4,
                     .after = {{"a.kvx", kvx}, {"page.html", kvx}},
                     .setup =
                         [](const fs::path& dir) {
                           fs::create_hard_link(dir / "a.kvx", dir / "page.html");
                         }},
        program_case{.name = "APageThatCannotBeOpened",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"a.kvx", kvx}},
                     .args = {"--html", "none/page.html", "a.kvx"},
                     .out = a_report + u8"ファイル[none/page.html]が開けません。\n",
                     .status = 4,
                     .folder = std::vector<std::string>{"a.kvx"}}),
    test::case_name());

// A page or a picture sent to standard output itself: the reports go to standard error, and the
// output is whole.
class OutputOnStandardOutput : public test::temp_dir_test {};

TEST_F(OutputOnStandardOutput, TakesTheReportsToStandardError) {
  if (test::on_windows) {
    GTEST_SKIP() << "Windows has no /dev/stdout";
  }
  write_file("a.kvx", kvx);
  for (const char* option : {"--html", "--plot"}) {
    const test::program_result run =
        test::run_program(KVXINFO_PROGRAM, {option, "/dev/stdout", "a.kvx"}, {.directory = dir_});
    EXPECT_EQ(run.exit_status, 0) << option;
    EXPECT_TRUE(run.out.starts_with(option == std::string("--html") ? "<!DOCTYPE html>" : "<?xml"))
        << option;
    EXPECT_NE(run.err.find("a.kvx]"), std::string::npos) << option << run.err;
  }
}

}  // namespace
}  // namespace rondo
