// Runs the built kvxinfo and kvx2wav the way a user does: standard output, standard error, the
// exit status and the files left behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "kvx/header.hpp"
#include "support/case_table.hpp"
#include "support/companion_files.hpp"
#include "support/deep_tree.hpp"
#include "support/kvx_bytes.hpp"
#include "support/platform.hpp"
#include "support/program_runs.hpp"
#include "support/run_program.hpp"
#include "support/sjis_oracle.hpp"
#include "support/temp_dir.hpp"

namespace rondo {
namespace {

namespace fs = std::filesystem;
using test::bytes;

// A reference, so the table and the shared test data are the same bytes. The file has 259 bytes,
// as the brief table states, and its last 3 are the samples.
const bytes& kvx = test::companion_kvx;
// A kvx file with a single wrong byte. The fields that kvxinfo reports are untouched, so the
// invalid case still expects the whole a_report, with an error behind it where a valid file has
// its closing line. In the brief table the file gets its error in place of the columns and is left
// out of the total, which stays at 1 file and 259 bytes. kvx2wav refuses it with status 2 and must
// leave no output.
const bytes broken = [] {
  bytes out = kvx;
  // Index and value are both quoted in the expected messages: offset 20, 14H in hexadecimal, with
  // 00H found where 5FH belongs. Changing either one means changing those texts in Japanese and in
  // English.
  out[20] = 0;
  return out;
}();
// What kvx2wav must make of kvx, compared byte for byte. A repeat count of 0 has to give the same
// file as no option at all. Under the file size limit of 100 bytes the write fails, and the case
// then expects no a.kvx.wav at all rather than a partial one.
const bytes& wave = test::companion_wave;
// Stands for a file that was there before the run. Its nine equal bytes differ from the converted
// wave, so a case can tell a replaced file from one left alone: naming a.wav as the output
// replaces it, while a default name already taken, or a file held open against writing, must leave
// these bytes as they were.
const bytes old(9, 0x44);

using test::program_case;
using test::ProgramRun;

const std::u8string kvxinfo_usage =
    u8"usage: kvxinfo [--json | --brief] [-R] [--plot FILE.svg | --plot DIR/] [--html PAGE.html] "
    u8"kvx_file|folder...\n"
    u8"       --json をつけると1ファイル1行のJSONで出力します。\n"
    u8"       --brief をつけると1ファイル1行の表で出力します。\n"
    u8"       --plot をつけると波形とループのつなぎ目をSVGの絵に書き出します。\n"
    u8"       ファイルが複数のときは DIR/ に、それぞれの名前に .svg をつけて書き出します。\n"
    u8"       --html をつけると全部のファイルをブラウザで聞けるページを書き出します。\n"
    u8"       フォルダーはその中の .kvx ファイルを表します。\n"
    u8"       -R (--recursive) をつけるとフォルダーの中のフォルダーにも入ります。\n";
// Expected with status 3 for a missing file name, an unknown option or a repeat count such as -1,
// and with status 0 when --help asks for it. A count can be well formed and still be too large:
// the loop of a.kvx is one byte long, so 4294967295 repeats behind its 3 bytes make 4294967298,
// more than a 32-bit chunk size holds. That is reported as an error about the data, with status 2
// and no usage text.
const std::u8string kvx2wav_usage =
    u8"usage: kvx2wav [--repeat N] kvx_file [wave_file]\n"
    u8"       wave_file を省略すると kvx_file の名前に .wav をつけて書き出します。\n"
    u8"       すでにあるファイルは、wave_file に指定したときだけ上書きします。\n"
    u8"       --repeat N をつけるとループをさらにN回つなげて書き出します。\n";
// Added behind the usage only when --help was given. A refused command line shows the usage
// without it, so the cases with status 3 leave it out, in English as well.
const std::u8string options = u8"       --help で使い方を、--version で版を表示します。\n";
// Closes the report of a valid file. It is kept apart from the reports so that a case can put an
// error in its place or a further message behind it. A warning does not remove it: the file whose
// loop address equals its sample count still ends with this line and exits with 0.
const std::u8string valid = u8"  正常なkvxファイルです。\n";
// Asking for the version overrides the rest of the command line: with a.kvx given as well, this
// text is the whole expected output and no report is printed.
const std::u8string kvxinfo_version =
    u8"kvxinfo Ver.1.0.0\nCopyright (C) 2026 the RONDO developers\n";
const std::u8string kvx2wav_version =
    u8"kvx2wav Ver.1.0.0\nCopyright (C) 2026 the RONDO developers\n";
// Input of the wrong kind, which both programs must call a WAVE file instead of complaining about
// its first bytes. The JSON still carries the raw finding: at offset 0 it gives 90 as expected and
// 82 as found, 82 being the R of RIFF. kvxinfo could read the file and exits with 1, while kvx2wav
// refuses it with 2 and writes nothing.
const bytes wave_file = test::simple_wave({1, 1, 22050, 16}, test::ramp(100));
// A FLAC file's magic, enough to be told apart from a kvx file.
const bytes flac_file = test::starting_with("fLaC");
// The notice for an encoding name that is not known, here UTF_8 with an underscore in place of the
// hyphen. It is expected once per run, even where kvxinfo reports on two files. The bad value does
// not stop the program: the output follows the locale's codeset, UTF-8 under C.UTF-8 but not under
// C, and the exit status is what it would have been without the notice.
const std::u8string unknown_encoding =
    u8"環境変数RONDO_ENCODINGの値[UTF_8]は使えません(SHIFT_JISかUTF-8のみ)。"
    u8"ロケールの文字コードで表示します。\n";
// Files kvxinfo cannot read, one of each cause but permission: no such file, a path through a
// file, a folder, and a file whose read fails (the process's own memory at address 0).
const std::vector<std::string> unreadable{"none.kvx", "a.kvx/b.kvx", "d.kvx", "/proc/self/mem"};
// Prepares the folder for both runs over the unreadable names. Only d.kvx has to be made here:
// none.kvx must stay absent, and a.kvx/b.kvx fails because the case itself places a regular file
// at a.kvx. Without this folder, d.kvx would count as missing, not as something other than a
// regular file.
const auto make_folder = [](const fs::path& dir) {
  // Stated before anything is made, because the last of the names is a Linux path and the message
  // expected for it holds only where reading it fails.
  test::need(test::missing::failing_reads);
  fs::create_directory(dir / "d.kvx");
};

// Root reads every file, so as root the run drops to nobody first.
program_case unreadable_for_its_user(std::string name, std::vector<std::string> args,
                                     std::u8string out, std::string program = KVXINFO_PROGRAM,
                                     int status = 2) {
  // Builds a case around a file that exists and is valid but may not be read, so that the refusal
  // can come from its mode alone. The defaults fit kvxinfo, which exits with 2 for a file it
  // cannot read; kvx2wav uses 1 for the same cause, so its case passes both the program and the
  // status.
  return {.name = std::move(name),
          .program = std::move(program),
          .files = {{"locked.kvx", kvx}},
          .args = std::move(args),
          .out = std::move(out),
          .status = status,
          .setup =
              [](const fs::path& dir) {
                // Comes before the modes are touched, since the case means something only where a
                // file mode can withhold reading.
                test::need(test::missing::read_permission);
                // Sets the folder to mode 755. The program may run as a user who does not own the
                // folder, and that user has to be able to enter it; otherwise the refusal would
                // come from the folder and not from the file under test. The owner keeps write
                // permission, which removing the files later depends on.
                fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
                // Mode 000 shuts out the owner as well as everyone else, so an ordinary user
                // running the tests is refused too. Root would still get through, which is why the
                // case also asks for an unprivileged run.
                fs::permissions(dir / "locked.kvx", fs::perms::none);
              },
          .how = {.unprivileged = true}};
}

const std::u8string a_report =
    u8"ファイル[a.kvx]\n  サンプル幅: 8ビット\n  周波数コード: 4 (11025Hz)\n  サンプル数: 3\n"
    u8"  ループ: あり (ループアドレス:2H)\n  ループのつなぎ目: 0.0 dB\n  ループの段差: —\n  "
    u8"データ長: 3バイト\n";
// The report of a.kvx for a file of another name.
std::u8string renamed(const std::u8string& report, std::u8string_view name) {
  // Keeps everything from the first closing bracket on and puts a new opening and name before it,
  // so a report on a.kvx turns into one on b.kvx with its figures unchanged. The report passed in
  // must contain a bracket, as substr throws when find comes back empty-handed, and its old name
  // must not contain one, or the cut would fall inside the name. The opening is the Japanese one,
  // so English reports do not fit.
  return u8"ファイル[" + std::u8string(name) + report.substr(report.find(u8']'));
}
// Fits the plot cases, where b.kvx holds the same bytes as a.kvx. It has to stay below a_report,
// because constants at this level are initialized in the order they are defined.
const std::u8string b_report = renamed(a_report, u8"b.kvx");

// The same samples as in past_end, but with the loop switched off, so --repeat 3 has nothing to
// repeat and must give the plain wave. The samples are signed here and unsigned in a WAVE file of
// 8 bits, which shifts each by 80H: 80 00 7F comes out as 00 80 FF.
const bytes unlooped =
    test::kvx_file(test::header_fields(0, 3, 4, 0, loop_off), {0x80, 0x00, 0x7F});
// The loop address is the sample count: allowed by the format, but nothing is looped.
const bytes past_end = test::kvx_file(test::header_fields(0, 3, 4, 3, loop_on), {0x80, 0x00, 0x7F});

// A loop of 12 frames that rises evenly, but for one bend (|d| at most 8), and falls back from 120
// to 10 at the wrap: |d| of 120 there, 23.5 dB. Its seam compares the last 4 frames with the 4
// silent ones before the loop.
const bytes stepped =
    test::kvx_file(test::header_fields(0, 16, 4, 4, loop_on),
                   {0, 0, 0, 0, 10, 20, 30, 40, 50, 64, 70, 80, 90, 100, 110, 120});

// A picture is SVG text with the loop's region in it.
void expect_picture(const fs::path& file) {
  // Binary mode keeps Windows from turning line ends into plain newlines while reading, so the
  // checks below see the bytes as they were written.
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function and not a string.
  const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A picture that was never written reads as an empty string and fails here, so no separate check
  // for its existence is needed.
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ")) << file;
  // Requires the loop's rectangle, so this helper suits pictures of looped files only.
  EXPECT_NE(svg.find("<rect class=\"loop\""), std::string::npos) << file;
  // The closing tag has to be the very last thing in the file, which shows that the picture was
  // not cut short.
  EXPECT_TRUE(svg.ends_with("</svg>\n")) << file;
}

// The same report in English, as RONDO_LANG or an English locale asks for it.
const std::u8string a_report_in_english =
    u8"File [a.kvx]\n  sample width: 8 bits\n  rate code: 4 (11025Hz)\n  samples: 3\n"
    u8"  loop: on (loop address: 2H)\n  loop seam: 0.0 dB\n  loop step: -\n  body length: 3 bytes\n"
    u8"  a valid kvx file.\n";
// Sets the language alone and leaves the locale at its default, so these cases get English by the
// variable. The way through the locale has a case of its own, and another one sets ja under an
// English locale to show that the variable wins.
const test::message_settings english{.language = "en"};

// A name that holds control characters: made only where names may hold them; elsewhere the
// files are not made and the row's setup skips it.
const auto controls_in_names = [](const fs::path&) {
  test::need(test::missing::control_character_names);
};
// U+009B, the terminal's CSI in UTF-8, which a Windows name may hold as well.
program_case c1_in_a_name(std::string name, test::message_settings messages) {
  const std::string file =
      "csi\xC2\x9B"
      "31m.kvx";
  return {.name = std::move(name),
          .program = KVXINFO_PROGRAM,
          .files = {{file, kvx}},
          .args = {file},
          .out = renamed(a_report, u8"csi\\302\\23331m.kvx") + valid,
          .messages = std::move(messages)};
}
std::vector<std::pair<std::string, bytes>> with_controls_in_names(
    std::vector<std::pair<std::string, bytes>> files) {
  return test::missing::control_character_names.empty() ? files : decltype(files){};
}
// A name found below a folder, as the programs join it: with a backslash on Windows.
std::u8string below(std::u8string_view folder, std::u8string_view name) {
  return std::u8string(folder) + (test::on_windows ? u8"\\" : u8"/") + std::u8string(name);
}
// kvx's line of --brief behind its name.
const std::u8string kvx_brief_row = u8"  8  11025  3  0.000  2  259\n";
const auto no_file_entries = [](const fs::path& dir) {
  fs::create_directory(dir / "set");
  test::make_fifo(dir / "set/f.kvx");
  test::make_socket(dir / "set/s.kvx");
  test::make_symlink("nowhere", dir / "set/d.kvx");
};

INSTANTIATE_TEST_SUITE_P(
    Companions, ProgramRun,
    ::testing::Values(
        // A name's control characters are shown as escapes, never sent to the terminal: this
        // one would set the window's title, and a line break would split the report's line.
        program_case{.name = "InfoShowsTheControlCharactersOfAName",
                     .program = KVXINFO_PROGRAM,
                     .files = with_controls_in_names({{"osc\x1B]0;pwned\x07.kvx", kvx}}),
                     .args = {"osc\x1B]0;pwned\x07.kvx"},
                     .out = renamed(a_report, u8"osc\\033]0;pwned\\007.kvx") + valid,
                     .setup = controls_in_names},
        program_case{.name = "InfoNamesAMissingFileWithALineBreakOnOneLine",
                     .program = KVXINFO_PROGRAM,
                     .args = {"a\nb\r.kvx"},
                     .out = u8"ファイル[a\\nb\\r.kvx]が見つかりません。\n",
                     .status = 2,
                     .setup = controls_in_names},
        c1_in_a_name("InfoShowsAC1CharacterOfAName", {"C", "UTF-8", true}),
        c1_in_a_name("InfoShowsAC1CharacterOfANameInShiftJis", {}),
        // The table's columns line up behind the names as they are shown.
        program_case{.name = "InfoBriefShowsTheControlCharactersOfNames",
                     .program = KVXINFO_PROGRAM,
                     .files = with_controls_in_names({{"a\tb.kvx", kvx}}),
                     .args = {"--brief", "a\tb.kvx", "c\x1B[2J.kvx"},
                     .out = u8"a\\tb.kvx      8  11025  3  0.000  2  259\n"
                            u8"c\\033[2J.kvx  not found.\n"
                            u8"total: 1 file, 259 bytes\n",
                     .status = 2,
                     .setup = controls_in_names,
                     .messages = english},
        program_case{
            .name = "WaveShowsTheControlCharactersOfAName",
            .program = KVX2WAV_PROGRAM,
            .files = with_controls_in_names({{"w\x1B[31m.kvx", kvx}, {"w\x1B[31m.kvx.wav", old}}),
            .args = {"w\x1B[31m.kvx"},
            .out = u8"ファイル[w\\033[31m.kvx.wav]はすでにあります。\n",
            .status = 1,
            .after = {{"w\x1B[31m.kvx.wav", old}},
            .setup = controls_in_names},
        program_case{.name = "WaveNamesAMissingFileWithALineBreakOnOneLine",
                     .program = KVX2WAV_PROGRAM,
                     .args = {"a\nb\x7F.kvx"},
                     .out = u8"ファイル[a\\nb\\177.kvx]が見つかりません。\n",
                     .status = 1,
                     .setup = controls_in_names},
        // A folder stands for its .kvx files, in byte order of their names; -R for its tree's.
        program_case{.name = "InfoFolderStandsForItsKvxFiles",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"set/a.kvx", kvx},
                               {"set/B.KVX", kvx},
                               {"set/notes.txt", wave_file},
                               {"set/sub/c.kvx", kvx}},
                     .args = {"--brief", "set"},
                     .out = below(u8"set", u8"B.KVX") + kvx_brief_row + below(u8"set", u8"a.kvx") +
                            kvx_brief_row + u8"total: 2 files, 518 bytes\n",
                     .messages = english},
        program_case{.name = "InfoRecursiveStandsForTheTree",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"set/a.kvx", kvx}, {"set/sub/c.kvx", kvx}, {"set/sub/d.wav", kvx}},
                     .args = {"-R", "--brief", "set"},
                     .out = below(u8"set", u8"a.kvx") + u8"    " + kvx_brief_row +
                            below(below(u8"set", u8"sub"), u8"c.kvx") + kvx_brief_row +
                            u8"total: 2 files, 518 bytes\n",
                     .messages = english},
        program_case{.name = "InfoRecursiveInEveryView",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"set/sub/a.kvx", kvx}},
                     .args = {"--recursive", "set"},
                     .out = renamed(a_report, below(below(u8"set", u8"sub"), u8"a.kvx")) + valid,
                     .status = 0},
        // Without -R, a folder whose .kvx files all stand in its subfolders says so.
        program_case{.name = "InfoFolderWithItsKvxFilesBelow",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"set/sub/c.kvx", kvx}, {"set/d.wav", wave_file}},
                     .args = {"set"},
                     .out = u8"Folder [set] holds no kvx files.\n"
                            u8"Folder [set]: its subfolders hold kvx files (1 in all); "
                            u8"-R (--recursive) shows them.\n",
                     .status = 2,
                     .messages = english},
        program_case{.name = "InfoFolderWithItsKvxFilesBelowInJson",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"set/sub/c.kvx", kvx}, {"set/sub/deeper/e.kvx", kvx}},
                     .args = {"--json", "set"},
                     .out = u8"{\"folder\":\"set\",\"readable\":true,\"kvx_files\":0,"
                            u8"\"kvx_files_below\":2}\n",
                     .status = 2},
        // An entry named as a .kvx file that is no file is named as a file named so is.
        program_case{.name = "InfoFolderEntriesThatAreNoFiles",
                     .program = KVXINFO_PROGRAM,
                     .args = {"set"},
                     .out = u8"ファイル[set/d.kvx]が見つかりません。\n"
                            u8"ファイル[set/f.kvx]は通常のファイルではありません。\n"
                            u8"ファイル[set/s.kvx]は通常のファイルではありません。\n"
                            u8"フォルダー[set]にkvxファイルがありません。\n",
                     .status = 2,
                     .setup = no_file_entries},
        program_case{.name = "InfoSocketNamed",
                     .program = KVXINFO_PROGRAM,
                     .args = {"set/s.kvx"},
                     .out = u8"ファイル[set/s.kvx]は通常のファイルではありません。\n",
                     .status = 2,
                     .setup = no_file_entries},
        // Folders whose names Windows' own rules would change are read by their letters.
        program_case{.name = "InfoFoldersOfNamesWindowsChanges",
                     .program = KVXINFO_PROGRAM,
                     .args = {"--brief", "-R", "set"},
                     .out = below(below(u8"set", u8"con"), u8"c.kvx") + u8" " + kvx_brief_row +
                            below(below(u8"set", u8"sub "), u8"a.kvx") + kvx_brief_row +
                            below(below(u8"set", u8"sub."), u8"b.kvx") + kvx_brief_row +
                            u8"total: 3 files, 777 bytes\n",
                     .setup =
                         [](const fs::path& dir) {
                           test::write_literally(dir, {"set", "sub "}, "a.kvx", kvx);
                           test::write_literally(dir, {"set", "sub."}, "b.kvx", kvx);
                           test::write_literally(dir, {"set", "con"}, "c.kvx", kvx);
                         },
                     .messages = english},
        // The companions follow the locale's language; RONDO_LANG comes first. A locale that is
        // not installed still names its codeset.
        program_case{.name = "InfoInEnglishUnderAnEnglishLocale",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"a.kvx", kvx}},
                     .args = {"a.kvx"},
                     .out = a_report_in_english,
                     .messages = {.locale = "en_US.UTF-8", .utf8 = true, .language = std::nullopt}},
        program_case{.name = "InfoInJapaneseByTheVariableUnderAnEnglishLocale",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"a.kvx", kvx}},
                     .args = {"a.kvx"},
                     .out = a_report + valid,
                     .messages = {.locale = "en_US.UTF-8", .utf8 = true, .language = "ja"}},
        program_case{.name = "InfoInEnglishByTheVariable",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"a.kvx", kvx}},
                     .args = {"a.kvx"},
                     .out = a_report_in_english,
                     .messages = english},
        program_case{.name = "InfoBriefInEnglish",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"a.kvx", kvx}, {"b.kvx", broken}},
                     .args = {"--brief", "a.kvx", "b.kvx", "c.kvx"},
                     .out = u8"a.kvx  8  11025  3  0.000  2  259\n"
                            u8"b.kvx  offset 20(14H): 5FH expected, found 00H.\n"
                            u8"c.kvx  not found.\n"
                            u8"total: 1 file, 259 bytes\n",
                     .status = 2,
                     .messages = english},
        program_case{.name = "InfoCountsOneByteInTheSingular",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"one.kvx",
                                test::kvx_file(test::header_fields(0, 1, 4, 0, loop_off), {0x80})}},
                     .args = {"one.kvx"},
                     .out = u8"File [one.kvx]\n  sample width: 8 bits\n  rate code: 4 (11025Hz)\n"
                            u8"  samples: 1\n  loop: off\n  body length: 1 byte\n"
                            u8"  a valid kvx file.\n",
                     .messages = english},
        // English texts are ASCII in either encoding: the undefined seam is a hyphen there.
        program_case{
            .name = "InfoUndefinedSeamInEnglishUnderShiftJis",
            .program = KVXINFO_PROGRAM,
            .files = {{"a.kvx", past_end}},
            .args = {"a.kvx"},
            .out = u8"File [a.kvx]\n  sample width: 8 bits\n  rate code: 4 (11025Hz)\n"
                   u8"  samples: 3\n  loop: on (loop address: 3H)\n  loop seam: -\n  loop step: -\n"
                   u8"  warning: the loop address is at or past the sample count.\n"
                   u8"  body length: 3 bytes\n  a valid kvx file.\n",
            .messages = english},
        program_case{
            .name = "InfoUsageInEnglish",
            .program = KVXINFO_PROGRAM,
            .args = {"--help"},
            .out = u8"usage: kvxinfo [--json | --brief] [-R] [--plot FILE.svg | --plot DIR/] "
                   u8"[--html PAGE.html] kvx_file|folder...\n"
                   u8"       --json prints one line of JSON per file.\n"
                   u8"       --brief prints one line of a table per file.\n"
                   u8"       --plot draws the wave and the seam of the loop as an SVG "
                   u8"picture.\n"
                   u8"       For several files, into DIR/, each named with .svg added.\n"
                   u8"       --html writes a page to listen to every file in a browser.\n"
                   u8"       A folder stands for the .kvx files in it.\n"
                   u8"       -R (--recursive) enters the folders in folders too.\n"
                   u8"       --help shows the usage, --version the version.\n",
            .messages = english},
        program_case{.name = "Kvx2wavUsageInEnglish",
                     .program = KVX2WAV_PROGRAM,
                     .args = {"--help"},
                     .out = u8"usage: kvx2wav [--repeat N] kvx_file [wave_file]\n"
                            u8"       Without wave_file, the output is named as kvx_file with .wav "
                            u8"added.\n"
                            u8"       An existing file is replaced only when it is named as "
                            u8"wave_file.\n"
                            u8"       With --repeat N, the loop is written N more times behind "
                            u8"itself.\n"
                            u8"       --help shows the usage, --version the version.\n",
                     .messages = english},
        // A wrong command line gets one line on standard error: what is wrong, and where the
        // usage is.
        program_case{.name = "Kvx2wavUsageErrorInEnglish",
                     .program = KVX2WAV_PROGRAM,
                     .status = 3,
                     .messages = {.err = u8"No input file. See 'kvx2wav --help' for the usage.\n",
                                  .language = "en"}},
        program_case{.name = "InfoUsageErrorInEnglish",
                     .program = KVXINFO_PROGRAM,
                     .args = {"--brief", "--json", "a.kvx"},
                     .status = 3,
                     .messages = {.err = u8"Option [--json] and [--brief] cannot be used together. "
                                         u8"See 'kvxinfo --help' for the usage.\n",
                                  .language = "en"}},
        program_case{.name = "Kvx2wavRefusalInEnglish",
                     .program = KVX2WAV_PROGRAM,
                     .files = {{"b.kvx", broken}},
                     .args = {"b.kvx"},
                     .out = u8"File [b.kvx] is not a valid kvx file.\n"
                            u8"  error: offset 20(14H): 5FH expected, found 00H.\n",
                     .status = 2,
                     .after = {{"b.kvx.wav", std::nullopt}},
                     .messages = english},
        program_case{.name = "InfoWithoutFiles",
                     .program = KVXINFO_PROGRAM,
                     .status = 3,
                     .messages = {.err = u8"入力ファイルがありません。"
                                         u8"使い方は「kvxinfo --help」で表示します。\n"}},
        // The first word that is wrong is named.
        program_case{.name = "InfoUnknownOption",
                     .program = KVXINFO_PROGRAM,
                     .args = {"-x", "--x"},
                     .status = 3,
                     .messages = {.err = u8"オプション[-x]は使えません。"
                                         u8"使い方は「kvxinfo --help」で表示します。\n"}},
        program_case{.name = "InfoValid",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"a.kvx", kvx}},
                     .args = {"a.kvx"},
                     .out = a_report + u8"  正常なkvxファイルです。\n",
                     .status = 0,
                     .after = {{"a.kvx", kvx}}},
        program_case{.name = "InfoInvalidThenMissing",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"a.kvx", broken}},
                     .args = {"a.kvx", "none.kvx"},
                     .out = a_report + u8"  エラー: オフセット20(14H): 5FHのはずが00Hです。\n"
                                       u8"  kvxファイルとして正しくありません。\n"
                                       u8"ファイル[none.kvx]が見つかりません。\n",
                     .status = 2},
        program_case{
            .name = "InfoJson",
            .program = KVXINFO_PROGRAM,
            .files = {{"a.kvx", kvx}},
            .args = {"--json", "a.kvx"},
            .out = u8"{\"file\":\"a.kvx\",\"readable\":true,\"valid\":true,\"bits\":8,"
                   u8"\"rate_code\":4,\"sample_rate\":11025,\"sample_count\":3,\"loop\":true,"
                   u8"\"loop_mode\":255,\"loop_address\":2,\"loop_seam_db\":0.0,"
                   u8"\"loop_seam_frames\":1,\"loop_click_db\":null,\"body_length\":3,\"problems\":"
                   u8"[],\"warnings\":[]}\n",
            .status = 0},
        // The step at the wrap, after the seam, in each language and in the JSON.
        program_case{
            .name = "InfoStepOfALoop",
            .program = KVXINFO_PROGRAM,
            .files = {{"a.kvx", stepped}},
            .args = {"a.kvx"},
            .out = u8"ファイル[a.kvx]\n  サンプル幅: 8ビット\n  周波数コード: 4 (11025Hz)\n"
                   u8"  サンプル数: 16\n  ループ: あり (ループアドレス:4H)\n"
                   u8"  ループのつなぎ目: 3.1 dB\n  ループの段差: 23.5 dB\n"
                   u8"  データ長: 16バイト\n  正常なkvxファイルです。\n"},
        program_case{.name = "InfoStepOfALoopInEnglish",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"a.kvx", stepped}},
                     .args = {"a.kvx"},
                     .out = u8"File [a.kvx]\n  sample width: 8 bits\n  rate code: 4 (11025Hz)\n"
                            u8"  samples: 16\n  loop: on (loop address: 4H)\n"
                            u8"  loop seam: 3.1 dB\n  loop step: 23.5 dB\n"
                            u8"  body length: 16 bytes\n  a valid kvx file.\n",
                     .messages = english},
        program_case{
            .name = "InfoStepOfALoopInJson",
            .program = KVXINFO_PROGRAM,
            .files = {{"a.kvx", stepped}},
            .args = {"--json", "a.kvx"},
            .out = u8"{\"file\":\"a.kvx\",\"readable\":true,\"valid\":true,\"bits\":8,"
                   u8"\"rate_code\":4,\"sample_rate\":11025,\"sample_count\":16,\"loop\":true,"
                   u8"\"loop_mode\":255,\"loop_address\":4,\"loop_seam_db\":3.1,"
                   u8"\"loop_seam_frames\":4,\"loop_click_db\":23.5,\"body_length\":16,"
                   u8"\"problems\":[],\"warnings\":[]}\n"},
        // Why a file cannot be read, named in the text and in the JSON.
        program_case{.name = "InfoEachCauseOfAnUnreadableFile",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"a.kvx", kvx}},
                     .args = unreadable,
                     .out = u8"ファイル[none.kvx]が見つかりません。\n"
                            u8"ファイル[a.kvx/b.kvx]が見つかりません。\n"
                            u8"フォルダー[d.kvx]にkvxファイルがありません。\n"
                            u8"ファイル[/proc/self/mem]が読めません。\n",
                     .status = 2,
                     .setup = make_folder},
        program_case{
            .name = "InfoEachCauseInJson",
            .program = KVXINFO_PROGRAM,
            .files = {{"a.kvx", kvx}},
            .args =
                [] {
                  std::vector<std::string> args{"--json"};
                  args.insert(args.end(), unreadable.begin(), unreadable.end());
                  return args;
                }(),
            .out = u8"{\"file\":\"none.kvx\",\"readable\":false,\"valid\":false,\"error\":"
                   u8"\"missing\"}\n"
                   u8"{\"file\":\"a.kvx/b.kvx\",\"readable\":false,\"valid\":false,\"error\":"
                   u8"\"missing\"}\n"
                   u8"{\"folder\":\"d.kvx\",\"readable\":true,\"kvx_files\":0}\n"
                   u8"{\"file\":\"/proc/self/mem\",\"readable\":false,\"valid\":false,\"error\":"
                   u8"\"read_failed\"}\n",
            .status = 2,
            .setup = make_folder},
        unreadable_for_its_user("InfoWithoutPermission", {"locked.kvx"},
                                u8"ファイル[locked.kvx]を読む権限がありません。\n"),
        unreadable_for_its_user(
            "InfoWithoutPermissionInJson", {"--json", "locked.kvx"},
            u8"{\"file\":\"locked.kvx\",\"readable\":false,\"valid\":false,\"error\":"
            u8"\"permission\"}\n"),
        // A WAVE file is named as one.
        program_case{
            .name = "InfoOnAWaveFile",
            .program = KVXINFO_PROGRAM,
            .files = {{"piano.wav", wave_file}},
            .args = {"piano.wav"},
            .out = u8"ファイル[piano.wav]はWAVEファイルです。kvxファイルにはRONDOで変換します。\n",
            .status = 1},
        program_case{
            .name = "InfoOnAWaveFileInJson",
            .program = KVXINFO_PROGRAM,
            .files = {{"piano.wav", wave_file}},
            .args = {"--json", "piano.wav"},
            .out = u8"{\"file\":\"piano.wav\",\"readable\":true,\"valid\":false,\"problems\":"
                   u8"[{\"check\":\"wave_file\",\"offset\":0,\"expected\":90,\"found\":82}],"
                   u8"\"warnings\":[]}\n",
            .status = 1},
        program_case{.name = "WaveFromAWaveFile",
                     .program = KVX2WAV_PROGRAM,
                     .files = {{"piano.wav", wave_file}},
                     .args = {"piano.wav"},
                     .out = u8"ファイル[piano.wav]はkvxファイルとして正しくありません。\n"
                            u8"  エラー: WAVEファイルです。kvxファイルにはRONDOで変換します。\n",
                     .status = 2,
                     .after = {{"piano.wav.wav", std::nullopt}}},
        program_case{.name = "WaveFromAFlacFile",
                     .program = KVX2WAV_PROGRAM,
                     .files = {{"piano.flac", flac_file}},
                     .args = {"piano.flac"},
                     .out = u8"ファイル[piano.flac]はkvxファイルとして正しくありません。\n"
                            u8"  エラー: FLACファイルです。kvxファイルにはkvxprepで変換します。\n",
                     .status = 2,
                     .after = {{"piano.flac.wav", std::nullopt}}},
        // --help and --version anywhere on the command line, as getopt_long reads it.
        program_case{.name = "InfoHelp",
                     .program = KVXINFO_PROGRAM,
                     .args = {"--help"},
                     .out = kvxinfo_usage + options,
                     .status = 0},
        program_case{.name = "InfoVersionAmongFiles",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"a.kvx", kvx}},
                     .args = {"a.kvx", "--version"},
                     .out = kvxinfo_version,
                     .status = 0},
        program_case{.name = "InfoNamesBehindTwoDashes",
                     .program = KVXINFO_PROGRAM,
                     .args = {"--", "--help"},
                     .out = u8"ファイル[--help]が見つかりません。\n",
                     .status = 2},
        program_case{.name = "WaveHelpBehindAFile",
                     .program = KVX2WAV_PROGRAM,
                     .files = {{"a.kvx", kvx}},
                     .args = {"a.kvx", "--help"},
                     .out = kvx2wav_usage + options,
                     .status = 0,
                     .after = {{"a.kvx.wav", std::nullopt}}},
        program_case{.name = "WaveVersion",
                     .program = KVX2WAV_PROGRAM,
                     .args = {"--version"},
                     .out = kvx2wav_version,
                     .status = 0},
        program_case{.name = "WaveUnknownOption",
                     .program = KVX2WAV_PROGRAM,
                     .files = {{"a.kvx", kvx}},
                     .args = {"a.kvx", "--force"},
                     .status = 3,
                     .after = {{"a.kvx.wav", std::nullopt}},
                     .messages = {.err = u8"オプション[--force]は使えません。"
                                         u8"使い方は「kvx2wav --help」で表示します。\n"}},
        program_case{.name = "WaveOneWordTooMany",
                     .program = KVX2WAV_PROGRAM,
                     .files = {{"a.kvx", kvx}},
                     .args = {"a.kvx", "b.wav", "c.wav"},
                     .status = 3,
                     .after = {{"b.wav", std::nullopt}},
                     .messages = {.err = u8"[c.wav]は余分です。"
                                         u8"使い方は「kvx2wav --help」で表示します。\n"}},
        // The encoding: the locale's codeset, unless RONDO_ENCODING names one.
        program_case{.name = "InfoFollowsAUtf8Locale",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"a.kvx", kvx}},
                     .args = {"a.kvx"},
                     .out = a_report + valid,
                     .status = 0,
                     .setup = nullptr,
                     .file_size_limit = test::no_file_size_limit,
                     .messages = {"C.UTF-8", std::nullopt, true}},
        program_case{.name = "InfoShiftJisByTheVariableUnderAUtf8Locale",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"a.kvx", kvx}},
                     .args = {"a.kvx"},
                     .out = a_report + valid,
                     .status = 0,
                     .setup = nullptr,
                     .file_size_limit = test::no_file_size_limit,
                     .messages = {"C.UTF-8", "shift_jis", false}},
        program_case{.name = "InfoSaysOnceThatAValueIsUnknown",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"a.kvx", kvx}},
                     .args = {"a.kvx", "a.kvx"},
                     .out = a_report + valid + a_report + valid,
                     .status = 0,
                     .setup = nullptr,
                     .file_size_limit = test::no_file_size_limit,
                     .messages = {"C.UTF-8", "UTF_8", true, unknown_encoding}},
        program_case{.name = "WaveInUtf8ByTheVariable",
                     .program = KVX2WAV_PROGRAM,
                     .args = {"none.kvx"},
                     .out = u8"ファイル[none.kvx]が見つかりません。\n",
                     .status = 1,
                     .setup = nullptr,
                     .file_size_limit = test::no_file_size_limit,
                     .messages = {"C", "UTF-8", true}},
        program_case{
            .name = "WaveSaysOnceThatAValueIsUnknown",
            .program = KVX2WAV_PROGRAM,
            .status = 3,
            .setup = nullptr,
            .file_size_limit = test::no_file_size_limit,
            .messages = {"C", "UTF_8", false,
                         unknown_encoding + u8"入力ファイルがありません。"
                                            u8"使い方は「kvx2wav --help」で表示します。\n"}},
        program_case{.name = "WaveWithoutArguments",
                     .program = KVX2WAV_PROGRAM,
                     .status = 3,
                     .messages = {.err = u8"入力ファイルがありません。"
                                         u8"使い方は「kvx2wav --help」で表示します。\n"}},
        program_case{.name = "WaveBesideTheKvxFile",
                     .program = KVX2WAV_PROGRAM,
                     .files = {{"a.kvx", kvx}, {"a.wav", old}},
                     .args = {"a.kvx"},
                     .out = u8"Complete.\n",
                     .status = 0,
                     .after = {{"a.kvx.wav", wave}, {"a.wav", old}, {"a.kvx", kvx}}},
        program_case{.name = "WaveNamedReplacesAFile",
                     .program = KVX2WAV_PROGRAM,
                     .files = {{"a.kvx", kvx}, {"a.wav", old}},
                     .args = {"a.kvx", "a.wav"},
                     .out = u8"Complete.\n",
                     .status = 0,
                     .after = {{"a.wav", wave}}},
        program_case{.name = "WaveDefaultNameTaken",
                     .program = KVX2WAV_PROGRAM,
                     .files = {{"a.kvx", kvx}, {"a.kvx.wav", old}},
                     .args = {"a.kvx"},
                     .out = u8"ファイル[a.kvx.wav]はすでにあります。\n",
                     .status = 1,
                     .after = {{"a.kvx.wav", old}}},
        program_case{.name = "WaveNamedAsItsInput",
                     .program = KVX2WAV_PROGRAM,
                     .files = {{"a.kvx", kvx}},
                     .args = {"a.kvx", "./a.kvx"},
                     .out = u8"ファイル[./a.kvx]が開けません。\n",
                     .status = 1,
                     .after = {{"a.kvx", kvx}}},
        program_case{.name = "WaveFromAnInvalidFile",
                     .program = KVX2WAV_PROGRAM,
                     .files = {{"a.kvx", broken}},
                     .args = {"a.kvx"},
                     .out = u8"ファイル[a.kvx]はkvxファイルとして正しくありません。\n"
                            u8"  エラー: オフセット20(14H): 5FHのはずが00Hです。\n",
                     .status = 2,
                     .after = {{"a.kvx.wav", std::nullopt}}},
        program_case{.name = "WaveFromAMissingFile",
                     .program = KVX2WAV_PROGRAM,
                     .args = {"none.kvx"},
                     .out = u8"ファイル[none.kvx]が見つかりません。\n",
                     .status = 1,
                     .after = {{"none.kvx.wav", std::nullopt}}},
        // Why a file cannot be read, named as kvxinfo names it.
        program_case{.name = "WaveFromAFolder",
                     .program = KVX2WAV_PROGRAM,
                     .args = {"d.kvx"},
                     .out = u8"ファイル[d.kvx]は通常のファイルではありません。\n",
                     .status = 1,
                     .after = {{"d.kvx.wav", std::nullopt}},
                     .setup = [](const fs::path& dir) { fs::create_directory(dir / "d.kvx"); }},
        unreadable_for_its_user("WaveWithoutPermission", {"locked.kvx"},
                                u8"ファイル[locked.kvx]を読む権限がありません。\n", KVX2WAV_PROGRAM,
                                1),
        program_case{.name = "WaveOverAFileSizeLimit",
                     .program = KVX2WAV_PROGRAM,
                     .files = {{"a.kvx", kvx}},
                     .args = {"a.kvx"},
                     .out = u8"ファイル[a.kvx.wav]に書き込めません。\n",
                     .status = 1,
                     .after = {{"a.kvx.wav", std::nullopt}},
                     .setup = nullptr,
                     .file_size_limit = 100},
        // Windows: a share mode, and names beyond ASCII (see the table of RONDO's runs).
        program_case{
            .name = "WaveNamedButHeldOpenAgainstWriting",
            .program = KVX2WAV_PROGRAM,
            .files = {{"a.kvx", kvx}, {"a.wav", old}},
            .args = {"a.kvx", "a.wav"},
            .out = u8"ファイル[a.wav]が開けません。\n",
            .status = 1,
            .after = {{"a.wav", old}},
            .setup =
                [](const std::filesystem::path& dir) { test::hold_denying_writes(dir / "a.wav"); }},
        program_case{.name = "WaveFromAKatakanaName",
                     .program = KVX2WAV_PROGRAM,
                     .files = {{test::utf8(u8"ピアノ.kvx"), kvx}},
                     .args = {test::utf8(u8"ピアノ.kvx")},
                     .out = u8"Complete.\n",
                     .status = 0,
                     .after = {{test::utf8(u8"ピアノ.kvx.wav"), wave}}},
        // The audio up to the loop's end, then the loop twice more, and no sampler chunk.
        program_case{.name = "WaveRepeatsTheLoop",
                     .program = KVX2WAV_PROGRAM,
                     .files = {{"a.kvx", kvx}},
                     .args = {"--repeat", "2", "a.kvx", "a.wav"},
                     .out = u8"Complete.\n",
                     .status = 0,
                     .after = {{"a.wav", test::simple_wave({1, 1, 11025, 8},
                                                           {0x00, 0x80, 0xFF, 0xFF, 0xFF})}}},
        program_case{.name = "WaveRepeatZeroIsThePlainWave",
                     .program = KVX2WAV_PROGRAM,
                     .files = {{"a.kvx", kvx}},
                     .args = {"--repeat=0", "a.kvx", "a.wav"},
                     .out = u8"Complete.\n",
                     .status = 0,
                     .after = {{"a.wav", wave}}},
        program_case{.name = "WaveRepeatOfAFileWithoutALoopIsThePlainWave",
                     .program = KVX2WAV_PROGRAM,
                     .files = {{"a.kvx", unlooped}},
                     .args = {"--repeat", "3", "a.kvx", "a.wav"},
                     .out = u8"Complete.\n",
                     .status = 0,
                     .after = {{"a.wav", test::simple_wave({1, 1, 11025, 8}, {0x00, 0x80, 0xFF})}}},
        program_case{.name = "WaveRepeatNeedsAWholeNumber",
                     .program = KVX2WAV_PROGRAM,
                     .files = {{"a.kvx", kvx}},
                     .args = {"--repeat", "-1", "a.kvx"},
                     .status = 3,
                     .messages = {.err = u8"オプション[--repeat]の値[-1]は使えません。"
                                         u8"使い方は「kvx2wav --help」で表示します。\n"},
                     .folder = std::vector<std::string>{"a.kvx"}},
        program_case{.name = "WaveRepeatBeyondWhatAWaveHolds",
                     .program = KVX2WAV_PROGRAM,
                     .files = {{"a.kvx", kvx}},
                     .args = {"--repeat", "4294967295", "a.kvx"},
                     .out = u8"ファイル[a.kvx]のデータはWAVEファイルに入りきりません。\n",
                     .status = 2,
                     .folder = std::vector<std::string>{"a.kvx"}},
        program_case{.name = "InfoPlotsALoopedFile",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"a.kvx", kvx}},
                     .args = {"--plot", "a.svg", "a.kvx"},
                     .out = a_report + valid,
                     .status = 0,
                     .folder = std::vector<std::string>{"a.kvx", "a.svg"},
                     .verify = [](const fs::path& dir) { expect_picture(dir / "a.svg"); }},
        program_case{.name = "InfoPlotsEachFileIntoAFolder",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"a.kvx", kvx}, {"b.kvx", kvx}},
                     .args = {"--plot=pics/", "a.kvx", "b.kvx"},
                     .out = a_report + valid + b_report + valid,
                     .status = 0,
                     .setup = [](const fs::path& dir) { fs::create_directory(dir / "pics"); },
                     .verify =
                         [](const fs::path& dir) {
                           expect_picture(dir / "pics" / "a.svg");
                           expect_picture(dir / "pics" / "b.svg");
                         }},
        // Files of one own name in two folders: the first one's picture is kept.
        program_case{
            .name = "InfoPlotsOneNameOnce",
            .program = KVXINFO_PROGRAM,
            .files = {{"a/x.kvx", kvx}, {"b/x.kvx", kvx}},
            .args = {"--plot=pics/", "a/x.kvx", "b/x.kvx"},
            .out = renamed(a_report, u8"a/x.kvx") + valid + renamed(a_report, u8"b/x.kvx") + valid +
                   u8"ファイル[b/x.kvx]の絵[pics/x.svg]は、先のファイル[a/x.kvx]の絵と同じ"
                   u8"名前です。\n",
            .status = 4,
            .setup = [](const fs::path& dir) { fs::create_directory(dir / "pics"); },
            .verify =
                [](const fs::path& dir) {
                  expect_picture(dir / "pics" / "x.svg");
                  EXPECT_EQ(
                      std::distance(fs::directory_iterator(dir / "pics"), fs::directory_iterator()),
                      1);
                }},
        // A picture whose name is another file of the run, by its own name or through a link,
        // is not drawn; the other pictures are.
        program_case{.name = "InfoPlotIsNeverAnotherInput",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"y.kvx", kvx}, {"y.svg", kvx}},
                     .args = {"--plot", "./", "y.kvx", "y.svg"},
                     .out = renamed(a_report, u8"y.kvx") + valid +
                            u8"ファイル[y.kvx]の絵[./y.svg]は、入力[y.svg]と同じファイルです。\n" +
                            renamed(a_report, u8"y.svg") + valid +
                            u8"ファイル[y.svg]の絵[./y.svg]は、先のファイル[y.kvx]の絵と同じ"
                            u8"名前です。\n",
                     .status = 4,
                     .after = {{"y.kvx", kvx}, {"y.svg", kvx}},
                     .folder = std::vector<std::string>{"y.kvx", "y.svg"}},
        program_case{
            .name = "InfoPlotThroughALinkIsNeverAnotherInput",
            .program = KVXINFO_PROGRAM,
            .files = {{"a.kvx", kvx}, {"other.kvx", kvx}},
            .args = {"--plot", "pics/", "a.kvx", "other.kvx"},
            .out = a_report + valid +
                   u8"ファイル[a.kvx]の絵[pics/a.svg]は、入力[other.kvx]と同じファイルです。\n" +
                   renamed(a_report, u8"other.kvx") + valid,
            .status = 4,
            .after = {{"other.kvx", kvx}},
            .setup =
                [](const fs::path& dir) {
                  fs::create_directory(dir / "pics");
                  test::make_symlink("../other.kvx", dir / "pics" / "a.svg");
                },
            .verify = [](const fs::path& dir) { expect_picture(dir / "pics" / "other.svg"); }},
        // Two names of one picture that only the file system knows: a link, or on Windows
        // letters that differ only in case.
        program_case{.name = "InfoPlotThroughALinkToAnEarlierPicture",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"a.kvx", kvx}, {"b.kvx", kvx}},
                     .args = {"--plot", "pics/", "a.kvx", "b.kvx"},
                     .out = a_report + valid + b_report + valid +
                            u8"ファイル[b.kvx]の絵[pics/b.svg]は、先のファイル[a.kvx]の絵と同じ"
                            u8"名前です。\n",
                     .status = 4,
                     .setup =
                         [](const fs::path& dir) {
                           fs::create_directory(dir / "pics");
                           test::make_symlink("a.svg", dir / "pics" / "b.svg");
                         },
                     .verify =
                         [](const fs::path& dir) {
                           expect_picture(dir / "pics" / "a.svg");
                           EXPECT_TRUE(fs::is_symlink(dir / "pics" / "b.svg"));
                         }},
        program_case{
            .name = "InfoPlotsNamesThatDifferInCase",
            .program = KVXINFO_PROGRAM,
            .files = {{"a/X.kvx", kvx}, {"b/x.kvx", kvx}},
            .args = {"--plot=pics/", "a/X.kvx", "b/x.kvx"},
            .out = renamed(a_report, u8"a/X.kvx") + valid + renamed(a_report, u8"b/x.kvx") + valid +
                   (test::on_windows ? u8"ファイル[b/x.kvx]の絵[pics/x.svg]は、先のファイル"
                                       u8"[a/X.kvx]の絵と同じ名前です。\n"
                                     : u8""),
            .status = test::on_windows ? 4 : 0,
            .setup = [](const fs::path& dir) { fs::create_directory(dir / "pics"); },
            .verify =
                [](const fs::path& dir) {
                  expect_picture(dir / "pics" / "X.svg");
                  EXPECT_EQ(
                      std::distance(fs::directory_iterator(dir / "pics"), fs::directory_iterator()),
                      test::on_windows ? 1 : 2);
                }},
        program_case{.name = "InfoPlotOfSeveralFilesNeedsAFolder",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"a.kvx", kvx}, {"b.kvx", kvx}},
                     .args = {"--plot", "a.svg", "a.kvx", "b.kvx"},
                     .status = 3,
                     .messages = {.err = u8"オプション[--plot]の値[a.svg]は、入力が複数あるときは"
                                         u8"/で終わるフォルダーの名前にします。"
                                         u8"使い方は「kvxinfo --help」で表示します。\n"},
                     .folder = std::vector<std::string>{"a.kvx", "b.kvx"}},
        // A picture not written outweighs a later file that cannot be read.
        program_case{.name = "InfoPlotNotWrittenBeforeAMissingFile",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"a.kvx", kvx}},
                     .args = {"--plot", "none/", "a.kvx", "missing.kvx"},
                     .out = a_report + valid + u8"ファイル[missing.kvx]が見つかりません。\n",
                     .status = 4,
                     .messages = {.err = u8"フォルダー[none/]が見つかりません。\n"},
                     .folder = std::vector<std::string>{"a.kvx"}},
        // A folder of pictures that is not there is named once; the reports are given.
        program_case{.name = "InfoPlotIntoAMissingFolder",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"a.kvx", kvx}, {"b.kvx", kvx}},
                     .args = {"--plot", "none/", "a.kvx", "b.kvx"},
                     .out = a_report + valid + b_report + valid,
                     .status = 4,
                     .messages = {.err = u8"フォルダー[none/]が見つかりません。\n"},
                     .folder = std::vector<std::string>{"a.kvx", "b.kvx"}},
        program_case{
            .name = "InfoLoopPastTheEnd",
            .program = KVXINFO_PROGRAM,
            .files = {{"a.kvx", past_end}},
            .args = {"a.kvx"},
            .out = u8"ファイル[a.kvx]\n  サンプル幅: 8ビット\n  周波数コード: 4 (11025Hz)\n"
                   u8"  サンプル数: 3\n  ループ: あり (ループアドレス:3H)\n"
                   u8"  ループのつなぎ目: —\n  ループの段差: —\n"
                   u8"  警告: ループアドレスがサンプル数以上です。\n"
                   u8"  データ長: 3バイト\n" +
                   valid,
            .status = 0,
            .messages = {"C.UTF-8", std::nullopt, true}},
        program_case{
            .name = "InfoLoopPastTheEndInJson",
            .program = KVXINFO_PROGRAM,
            .files = {{"a.kvx", past_end}},
            .args = {"--json", "a.kvx"},
            .out = u8"{\"file\":\"a.kvx\",\"readable\":true,\"valid\":true,\"bits\":8,"
                   u8"\"rate_code\":4,\"sample_rate\":11025,\"sample_count\":3,\"loop\":true,"
                   u8"\"loop_mode\":255,\"loop_address\":3,\"loop_seam_db\":null,"
                   u8"\"loop_seam_frames\":0,\"loop_click_db\":null,\"body_length\":3,\"problems\":"
                   u8"[],\"warnings\":"
                   u8"[{\"warning\":\"loop_past_end\",\"loop_address\":3,\"sample_count\":3}]}\n",
            .status = 0},
        program_case{
            .name = "InfoOnAKatakanaName",
            .program = KVXINFO_PROGRAM,
            .files = {{test::utf8(u8"ピアノ.kvx"), kvx}},
            .args = {test::utf8(u8"ピアノ.kvx")},
            .out = u8"ファイル[ピアノ.kvx]\n  サンプル幅: 8ビット\n  周波数コード: 4 (11025Hz)\n"
                   u8"  サンプル数: 3\n  ループ: あり (ループアドレス:2H)\n"
                   u8"  ループのつなぎ目: 0.0 dB\n  ループの段差: —\n  データ長: 3バイト\n"
                   u8"  正常なkvxファイルです。\n",
            .status = 0,
            .setup =
                [](const std::filesystem::path&) {
                  test::need(test::missing::code_page_932_names);
                }}),
    test::case_name());

class CompanionFolders : public test::temp_dir_test {};

// A tree deeper than any name the system takes in one call is walked and read to its end.
TEST_F(CompanionFolders, ATreeDeeperThanANameReachesIsReadToItsEnd) {
  test::make_deep_tree(dir_, "deep", "a.kvx", test::companion_kvx);
  if (IsSkipped()) {
    return;
  }
  const std::string name = test::deep_tree_name("deep", test::deep_tree_depth) + "/a.kvx";
  const test::program_result result =
      test::run_program(KVXINFO_PROGRAM, {"--brief", "-R", "deep"},
                        {.directory = dir_, .environment = {{"RONDO_LANG", "en"}}});
  EXPECT_EQ(result.exit_status, 0) << result.out.substr(0, 200);
  EXPECT_EQ(result.out, name + "  8  11025  3  0.000  2  259\ntotal: 1 file, 259 bytes\n");
  test::remove_deep_tree(dir_, "deep");
}

}  // namespace
}  // namespace rondo
