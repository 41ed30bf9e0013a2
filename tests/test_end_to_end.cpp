// Runs the built program the way a user does and checks every byte it leaves: standard output,
// standard error, the exit status and the files on disk.

#include <gtest/gtest.h>

#include "support/case_table.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "kvx/header.hpp"
#include "support/kvx_bytes.hpp"
#include "support/platform.hpp"
#include "support/program_runs.hpp"
#include "support/run_program.hpp"
#include "support/sjis_oracle.hpp"
#include "support/temp_dir.hpp"
#include "support/wave_builder.hpp"

namespace rondo {
namespace {

namespace fs = std::filesystem;
using test::bytes;
using test::chunk;
using test::riff;

// Builds the exact file a conversion is expected to leave, so cases compare whole outputs and not
// single fields. The body must already be in its stored form: 16-bit cases pass the wave's bytes
// as they are, 8-bit cases pass them through test::flipped first. The rate code has to match the
// wave's rate; the cases here pair 44100 with 0, 22050 with 2, 11025 with 4 and 8270 with 5.
bytes kvx_of(std::uint8_t is_16bit, std::uint8_t rate_code, std::uint32_t loop_address,
             std::uint8_t loop_mode, const bytes& body) {
  // The size field comes from the body itself, so header and body cannot disagree: 1000 bytes of
  // samples give 1000, and the empty body of the EmptyData case gives 0. header_fields takes the
  // size as its second argument, unlike kvx_of's own order. All these arguments are integers, so
  // two swapped ones would still compile.
  return test::kvx_file(test::header_fields(is_16bit, static_cast<std::uint32_t>(body.size()),
                                            rate_code, loop_address, loop_mode),
                        body);
}

// The body is 1000 bytes, an even number, so the same bytes serve as 500 samples of 16 bits or
// 1000 samples of 8 bits. It must stay above the waves below, because constants in one source file
// are initialised from top to bottom and the waves are built from it.
const bytes samples = test::ramp(1000, 0x10);
// The four numbers are format tag, channels, sample rate and bits per sample: uncompressed, mono,
// 22050 Hz, 16 bits. The rejected inputs further down each change one of these, such as two
// channels or 48000 Hz. Without a loop argument the expected header is kvx_of(1, 2, 0, loop_off,
// samples).
const bytes wave16 = test::simple_wave({1, 1, 22050, 16}, samples);
// The 8-bit counterpart. WAVE stores 8-bit samples unsigned, so the expected body is
// test::flipped(samples) and not the input's own bytes. With 44100 Hz both the width field and the
// rate code of the expected header are 0.
const bytes wave8 = test::simple_wave({1, 1, 44100, 8}, samples);
// The third argument puts a loop start into a sampler chunk. 0x1F00 is 7936, far beyond the 1000
// bytes of sample data, and the cases still expect it unchanged in the message, as 1f00H, and in
// the header. A range check on the loop address would therefore break them.
const bytes wave16_loop = test::simple_wave({1, 1, 11025, 16}, samples, 0x1F00);
// Stands for an output left by an earlier run. Its 77 equal bytes cannot be mistaken for a
// conversion of the waves above, so a case can tell a kept file from a replaced one. The
// parentheses matter: with braces this would be two bytes, 77 and 0x33.
const bytes old_output(77, 0x33);

// The RIFF size is never judged: a file that declares 0, 7 or the largest size converts alike.
const std::string long_stem(61, 'n');
// The argument is 72 bytes long, but its extension is replaced, so the output is p.kvx with 5
// bytes and the run succeeds. The limit is thus measured on the output name. With long_stem it is
// the other way round: 61 bytes and ".kvx" make 65, one more than the 64 allowed.
const std::string long_extension = "p." + std::string(70, 'e');
// 53 bytes of folders: with "/kick_01.kvx" behind them, one byte over the limit.
const std::string long_path = "Samples/My Project 2024/Drums/Acoustic/Room Mics/Kits";

using test::program_case;
using test::ProgramRun;

// The last line of each successful conversion. A loop message, where there is one, comes before
// it, so cases write the message first and append this. Expected texts leave out RONDO's banner:
// the --version case prints nothing else, and its text is empty.
const std::u8string complete = u8"Complete.\n";
// Printed alone, with status 3, when the number of arguments is wrong. The first two cases of the
// table spell the same text out again instead of using this constant, so a change of wording has
// to be made in both places.
const std::u8string usage =
    u8"usage: RONDO wave_file [loop_address]\n"
    u8"       loop_address の先頭に0xをつけると16進数で指定できます。\n"
    u8"       小数部には対応していません。\n";
// Follows the usage text only when help is asked for, and that run ends with status 0. A run
// without arguments must not print it: the case ShiftJisByTheVariable expects the usage text alone
// and status 3.
const std::u8string loop_forms =
    u8"       10進数: 100\n"
    u8"       16進数: 0x1F00 (先頭に0xまたは0X)\n"
    u8"        8進数: 010 (先頭に0)\n";
// RONDO_ENCODING alone decides RONDO's encoding; without it, a UTF-8 locale changes nothing.
const test::message_settings utf8_by_variable{"C", "UTF-8", true};
// The three values are the locale, the value of RONDO_ENCODING, and whether the output is to be
// read as UTF-8. Here the locale says UTF-8 and the variable is unset, and Shift_JIS is still
// expected. The constant above is the reverse: a plain C locale, with the variable alone switching
// to UTF-8.
const test::message_settings utf8_locale{"C.UTF-8", std::nullopt, false};

// Names beyond ASCII. A katakana takes three bytes in UTF-8 and two in Shift_JIS.
std::string katakana_name(std::size_t count, std::string_view extension) {
  // The count is in characters, not bytes, because the cases that use this name sit right at the
  // 64-byte limit. A count of 30 with a four-byte extension gives 94 bytes in UTF-8 but 60 + 4 =
  // 64 in Shift_JIS, which just fits. A count of 31 gives 66 in Shift_JIS and is too long in both
  // encodings.
  std::string name;
  for (std::size_t i = 0; i < count; ++i) {
    name += test::utf8(u8"ア");
  }
  // The extension is plain ASCII in these cases, so it adds four bytes in either encoding. Input
  // and output names are built with the same count and differ only here, which keeps the two names
  // of a case in step.
  return name.append(extension);
}
// Short enough to stay well under the limit in UTF-8 and in Shift_JIS, so the cases with this name
// test opening and showing it, not its length. The string holds UTF-8 bytes, the form in which
// file names and arguments are handed to the test support.
const std::string piano_wav = test::utf8(u8"ピアノ.wav");
// The expected output name: only the extension changes, and the katakana before it must come
// through byte for byte. One case expects this file to hold the conversion, another, whose input
// does not exist, expects it to be absent.
const std::string piano_kvx = test::utf8(u8"ピアノ.kvx");

// A set-up for a case that only one kind of system makes.
std::function<void(const fs::path&)> only_where(std::string_view missing) {
  // The result is used as a case's set-up, so test::need is asked when the case runs and not when
  // the table is built. The folder is ignored. The lambda copies the string_view but not its
  // characters, so the text passed in must outlive the table; the callers pass the named constants
  // of test::missing.
  return [missing](const fs::path&) { test::need(missing); };
}

// Each row is one run: the files are written, the program is started with the arguments, then
// output, status and files are compared. In the after list std::nullopt means the file must not
// exist. Designated initialisers have to follow the order in which the fields are declared, so a
// new field must be set at its own place in a row. Some rows fix which check comes first: a name
// that is too long together with too many arguments ends with status 10, not 3. Row names must
// stay unique, as GoogleTest builds test names from them.
INSTANTIATE_TEST_SUITE_P(
    Rondo, ProgramRun,
    ::testing::Values(
        // The command line.
        program_case{.name = "NoArgument",
                     .program = RONDO_PROGRAM,
                     .out = u8"usage: RONDO wave_file [loop_address]\n"
                            u8"       loop_address の先頭に0xをつけると16進数で指定できます。\n"
                            u8"       小数部には対応していません。\n",
                     .status = 3},
        program_case{.name = "ThreeArguments",
                     .program = RONDO_PROGRAM,
                     .files = {{"a.wav", wave16}},
                     .args = {"a.wav", "1", "2"},
                     .out = u8"usage: RONDO wave_file [loop_address]\n"
                            u8"       loop_address の先頭に0xをつけると16進数で指定できます。\n"
                            u8"       小数部には対応していません。\n",
                     .status = 3,
                     .after = {{"a.kvx", std::nullopt}}},
        // --help and --version only as the one argument; anything else names a file.
        program_case{.name = "HelpAlone",
                     .program = RONDO_PROGRAM,
                     .args = {"--help"},
                     .out = usage + loop_forms,
                     .status = 0},
        program_case{.name = "VersionAloneIsTheBanner",
                     .program = RONDO_PROGRAM,
                     .args = {"--version"},
                     .out = u8"",
                     .status = 0},
        program_case{.name = "HelpWithALoopAddressIsAFile",
                     .program = RONDO_PROGRAM,
                     .files = {{"--help", wave16}},
                     .args = {"--help", "100"},
                     .out = u8"ループアドレス:64H\n" + complete,
                     .status = 0,
                     .after = {{"--help.kvx", kvx_of(1, 2, 100, loop_on, samples)}}},
        program_case{.name = "AFileNamedLikeAnOption",
                     .program = RONDO_PROGRAM,
                     .files = {{"-x", wave16}},
                     .args = {"-x"},
                     .out = complete,
                     .status = 0,
                     .after = {{"-x.kvx", kvx_of(1, 2, 0, loop_off, samples)}}},
        program_case{.name = "VersionMisspeltIsAFile",
                     .program = RONDO_PROGRAM,
                     .args = {"--versio"},
                     .out = u8"ファイル[--versio]が見つかりません。\n",
                     .status = 1},
        program_case{.name = "HelpTwiceIsAFileAndALoop",
                     .program = RONDO_PROGRAM,
                     .args = {"--help", "--help"},
                     .out = u8"ファイル[--help]が見つかりません。\n",
                     .status = 1},
        // The encoding of the messages.
        program_case{.name = "HelpInUtf8",
                     .program = RONDO_PROGRAM,
                     .args = {"--help"},
                     .out = usage + loop_forms,
                     .status = 0,
                     .setup = nullptr,
                     .file_size_limit = test::no_file_size_limit,
                     .messages = utf8_by_variable},
        program_case{.name = "LoopAndCompleteInUtf8",
                     .program = RONDO_PROGRAM,
                     .files = {{"loop.wav", wave16_loop}},
                     .args = {"loop.wav"},
                     .out = u8"ループアドレス:1f00H\n" + complete,
                     .status = 0,
                     .after = {{"loop.kvx", kvx_of(1, 4, 0x1F00, loop_on, samples)}},
                     .setup = nullptr,
                     .file_size_limit = test::no_file_size_limit,
                     .messages = utf8_by_variable},
        program_case{.name = "AUtf8NameInUtf8InAnyCase",
                     .program = RONDO_PROGRAM,
                     .args = {"ピアノ.wav"},
                     .out = u8"ファイル[ピアノ.wav]が見つかりません。\n",
                     .status = 1,
                     .setup = nullptr,
                     .file_size_limit = test::no_file_size_limit,
                     .messages = {"C.UTF-8", "utf-8", true}},
        program_case{.name = "AUtf8LocaleKeepsShiftJis",
                     .program = RONDO_PROGRAM,
                     .files = {{"loop.wav", wave16_loop}},
                     .args = {"loop.wav"},
                     .out = u8"ループアドレス:1f00H\n" + complete,
                     .status = 0,
                     .setup = nullptr,
                     .file_size_limit = test::no_file_size_limit,
                     .messages = utf8_locale},
        program_case{.name = "ShiftJisByTheVariable",
                     .program = RONDO_PROGRAM,
                     .out = usage,
                     .status = 3,
                     .setup = nullptr,
                     .file_size_limit = test::no_file_size_limit,
                     .messages = {"C.UTF-8", "SHIFT_JIS", false}},
        program_case{.name = "AnUnknownValueIsSilentShiftJis",
                     .program = RONDO_PROGRAM,
                     .args = {"none.wav"},
                     .out = u8"ファイル[none.wav]が見つかりません。\n",
                     .status = 1,
                     .setup = nullptr,
                     .file_size_limit = test::no_file_size_limit,
                     .messages = {"C.UTF-8", "UTF-16", false}},
        // RONDO speaks Japanese under any locale, and English only when RONDO_LANG asks.
        program_case{.name = "JapaneseUnderAnEnglishLocale",
                     .program = RONDO_PROGRAM,
                     .args = {"none.wav"},
                     .out = u8"ファイル[none.wav]が見つかりません。\n",
                     .status = 1,
                     .messages = {.locale = "en_US.UTF-8", .language = std::nullopt}},
        program_case{.name = "EnglishByTheVariable",
                     .program = RONDO_PROGRAM,
                     .args = {"none.wav"},
                     .out = u8"File [none.wav] not found.\n",
                     .status = 1,
                     .messages = {.language = "en"}},
        program_case{.name = "EnglishHelpByTheVariable",
                     .program = RONDO_PROGRAM,
                     .args = {"--help"},
                     .out = u8"usage: RONDO wave_file [loop_address]\n"
                            u8"       A loop_address starting with 0x is hexadecimal.\n"
                            u8"       Fractions are not supported.\n"
                            u8"       decimal:     100\n"
                            u8"       hexadecimal: 0x1F00 (starting with 0x or 0X)\n"
                            u8"       octal:       010 (starting with 0)\n",
                     .messages = {.language = "en"}},
        program_case{.name = "NameTooLongBeforeTooManyArguments",
                     .program = RONDO_PROGRAM,
                     .args = {long_stem + ".wav", "1", "2"},
                     .out = u8"ファイル名が長すぎます。\n",
                     .status = 10},
        // The limit counts the whole path as given, not the file's own name.
        program_case{.name = "AShortNameInALongPath",
                     .program = RONDO_PROGRAM,
                     .files = {{long_path + "/kick_01.wav", wave16}},
                     .args = {long_path + "/kick_01.wav"},
                     .out = u8"ファイル名が長すぎます。\n",
                     .status = 10,
                     .after = {{long_path + "/kick_01.kvx", std::nullopt}}},
        program_case{.name = "LongArgumentWhoseOutputNameFits",
                     .program = RONDO_PROGRAM,
                     .files = {{long_extension, wave16}},
                     .args = {long_extension},
                     .out = complete,
                     .status = 0,
                     .after = {{"p.kvx", kvx_of(1, 2, 0, loop_off, samples)}}},
        // Conversions.
        program_case{
            .name = "SixteenBitNoLoop",
            .program = RONDO_PROGRAM,
            .files = {{"tone.wav", wave16}},
            .args = {"tone.wav"},
            .out = complete,
            .status = 0,
            .after = {{"tone.kvx", kvx_of(1, 2, 0, loop_off, samples)}, {"tone.wav", wave16}}},
        program_case{.name = "RiffSizeZero",
                     .program = RONDO_PROGRAM,
                     .files = {{"a.wav", test::with_riff_size(wave16, 0)}},
                     .args = {"a.wav"},
                     .out = complete,
                     .status = 0,
                     .after = {{"a.kvx", kvx_of(1, 2, 0, loop_off, samples)}}},
        program_case{.name = "RiffSizeSeven",
                     .program = RONDO_PROGRAM,
                     .files = {{"a.wav", test::with_riff_size(wave16, 7)}},
                     .args = {"a.wav"},
                     .out = complete,
                     .status = 0,
                     .after = {{"a.kvx", kvx_of(1, 2, 0, loop_off, samples)}}},
        program_case{.name = "RiffSizeLargest",
                     .program = RONDO_PROGRAM,
                     .files = {{"a.wav", test::with_riff_size(wave16, 0xFFFFFFFF)}},
                     .args = {"a.wav"},
                     .out = complete,
                     .status = 0,
                     .after = {{"a.kvx", kvx_of(1, 2, 0, loop_off, samples)}}},
        program_case{.name = "EightBitBecomesSigned",
                     .program = RONDO_PROGRAM,
                     .files = {{"tone.WAV", wave8}},
                     .args = {"tone.WAV"},
                     .out = complete,
                     .status = 0,
                     .after = {{"tone.kvx", kvx_of(0, 0, 0, loop_off, test::flipped(samples))}}},
        program_case{.name = "LoopFromTheSamplerChunk",
                     .program = RONDO_PROGRAM,
                     .files = {{"loop.wav", wave16_loop}},
                     .args = {"loop.wav"},
                     .out = u8"ループアドレス:1f00H\n" + complete,
                     .status = 0,
                     .after = {{"loop.kvx", kvx_of(1, 4, 0x1F00, loop_on, samples)}}},
        program_case{.name = "LoopFromTheCommandLineWins",
                     .program = RONDO_PROGRAM,
                     .files = {{"loop.wav", wave16_loop}},
                     .args = {"loop.wav", "0x10000"},
                     .out = u8"ループアドレス:10000H\n" + complete,
                     .status = 0,
                     .after = {{"loop.kvx", kvx_of(1, 4, 0x10000, loop_on, samples)}}},
        program_case{.name = "LoopAtZeroFromTheCommandLine",
                     .program = RONDO_PROGRAM,
                     .files = {{"a.wav", wave16}},
                     .args = {"a.wav", "0"},
                     .out = u8"ループアドレス:0H\n" + complete,
                     .status = 0,
                     .after = {{"a.kvx", kvx_of(1, 2, 0, loop_on, samples)}}},
        program_case{.name = "OctalLoopAddress",
                     .program = RONDO_PROGRAM,
                     .files = {{"a.wav", wave16}},
                     .args = {"a.wav", "010"},
                     .out = u8"ループアドレス:8H\n" + complete,
                     .status = 0,
                     .after = {{"a.kvx", kvx_of(1, 2, 8, loop_on, samples)}}},
        program_case{
            .name = "BrokenSamplerChunkAndCommandLineLoop",
            .program = RONDO_PROGRAM,
            .files = {{"a.wav",
                       riff({chunk("fmt ", test::fmt_payload({})),
                             chunk("smpl", test::smpl_payload(1, 2)), chunk("data", samples)})}},
            .args = {"a.wav", "100"},
            .out = u8"smplチャンクが不正なためループしません。\nループアドレス:64H\n" + complete,
            .status = 0,
            .after = {{"a.kvx", kvx_of(1, 2, 100, loop_on, samples)}}},
        program_case{.name = "ReplacesAnEarlierOutput",
                     .program = RONDO_PROGRAM,
                     .files = {{"a.wav", wave16}, {"a.kvx", old_output}},
                     .args = {"a.wav"},
                     .out = complete,
                     .status = 0,
                     .after = {{"a.kvx", kvx_of(1, 2, 0, loop_off, samples)}}},
        program_case{.name = "OutputBesideTheInputInADottedDirectory",
                     .program = RONDO_PROGRAM,
                     .files = {{"set.2/piano", wave16}},
                     .args = {"set.2/piano"},
                     .out = complete,
                     .status = 0,
                     .after = {{"set.2/piano.kvx", kvx_of(1, 2, 0, loop_off, samples)},
                               {"set.kvx", std::nullopt}}},
        program_case{.name = "EmptyData",
                     .program = RONDO_PROGRAM,
                     .files = {{"a.wav", test::simple_wave({1, 1, 8270, 8}, {})}},
                     .args = {"a.wav"},
                     .out = complete,
                     .status = 0,
                     .after = {{"a.kvx", kvx_of(0, 5, 0, loop_off, {})}}},
        // Rejected inputs: their message and status, no output, an earlier output untouched.
        program_case{.name = "MissingInput",
                     .program = RONDO_PROGRAM,
                     .args = {"none.wav"},
                     .out = u8"ファイル[none.wav]が見つかりません。\n",
                     .status = 1,
                     .after = {{"none.kvx", std::nullopt}}},
        program_case{.name = "InputIsADirectory",
                     .program = RONDO_PROGRAM,
                     .args = {"d.wav"},
                     .out = u8"ファイル[d.wav]が見つかりません。\n",
                     .status = 1,
                     .after = {{"d.kvx", std::nullopt}},
                     .setup = [](const fs::path& dir) { fs::create_directory(dir / "d.wav"); }},
        program_case{.name = "InputIsAFifo",
                     .program = RONDO_PROGRAM,
                     .args = {"f.wav"},
                     .out = u8"ファイル[f.wav]が見つかりません。\n",
                     .status = 1,
                     .after = {{"f.kvx", std::nullopt}},
                     .setup = [](const fs::path& dir) { test::make_fifo(dir / "f.wav"); }},
        program_case{
            .name = "InputIsADevice",
            .program = RONDO_PROGRAM,
            .args = {"z.wav"},
            .out = u8"ファイル[z.wav]が見つかりません。\n",
            .status = 1,
            .after = {{"z.kvx", std::nullopt}},
            .setup = [](const fs::path& dir) { test::link_device("/dev/zero", dir / "z.wav"); }},
        program_case{.name = "EmptyFile",
                     .program = RONDO_PROGRAM,
                     .files = {{"a.wav", {}}, {"a.kvx", old_output}},
                     .args = {"a.wav"},
                     .out = u8"WAVEフォーマットのファイルではありません。\n",
                     .status = 1,
                     .after = {{"a.kvx", old_output}}},
        program_case{.name = "RandomBytes",
                     .program = RONDO_PROGRAM,
                     .files = {{"a.wav", test::ramp(5000, 0x9D)}},
                     .args = {"a.wav"},
                     .out = u8"WAVEフォーマットのファイルではありません。\n",
                     .status = 1,
                     .after = {{"a.kvx", std::nullopt}}},
        program_case{.name = "NoFormatChunk",
                     .program = RONDO_PROGRAM,
                     .files = {{"a.wav", riff({chunk("data", samples)})}},
                     .args = {"a.wav"},
                     .out = u8"fmt チャンクが見つかりません。\n",
                     .status = 2,
                     .after = {{"a.kvx", std::nullopt}}},
        program_case{.name = "Compressed",
                     .program = RONDO_PROGRAM,
                     .files = {{"a.wav", test::simple_wave({2, 1, 22050, 4}, samples)}},
                     .args = {"a.wav"},
                     .out = u8"対応していないフォーマットです：リニア(無圧縮)PCMのみ対応です。\n",
                     .status = 4,
                     .after = {{"a.kvx", std::nullopt}}},
        program_case{.name = "Stereo",
                     .program = RONDO_PROGRAM,
                     .files = {{"a.wav", test::simple_wave({1, 2, 22050, 16}, samples)}},
                     .args = {"a.wav"},
                     .out = u8"対応していないフォーマットです：モノラルのデータのみ対応です。\n",
                     .status = 5,
                     .after = {{"a.kvx", std::nullopt}}},
        program_case{
            .name = "TwentyFourBit",
            .program = RONDO_PROGRAM,
            .files = {{"a.wav", test::simple_wave({1, 1, 22050, 24}, samples)}},
            .args = {"a.wav"},
            .out = u8"対応していないフォーマットです：8ビットまたは16ビットのみ対応です。\n",
            .status = 6,
            .after = {{"a.kvx", std::nullopt}}},
        program_case{.name = "Rate48000",
                     .program = RONDO_PROGRAM,
                     .files = {{"a.wav", test::simple_wave({1, 1, 48000, 16}, samples)}},
                     .args = {"a.wav"},
                     .out = u8"対応していない周波数です。\n",
                     .status = 7,
                     .after = {{"a.kvx", std::nullopt}}},
        program_case{.name = "NoDataChunkAfterTheLoopMessage",
                     .program = RONDO_PROGRAM,
                     .files = {{"a.wav", riff({chunk("fmt ", test::fmt_payload({}))})},
                               {"a.kvx", old_output}},
                     .args = {"a.wav", "5"},
                     .out = u8"ループアドレス:5H\ndataチャンクが見つかりません。\n",
                     .status = 8,
                     .after = {{"a.kvx", old_output}}},
        program_case{.name = "DataCutShortBehindASamplerChunk",
                     .program = RONDO_PROGRAM,
                     .files = {{"a.wav", test::cut(wave16_loop, 10)}, {"a.kvx", old_output}},
                     .args = {"a.wav"},
                     .out = u8"ループアドレス:1f00H\nエラーです\n",
                     .status = 11,
                     .after = {{"a.kvx", old_output}}},
        program_case{.name = "DataCutShortWithoutASamplerChunk",
                     .program = RONDO_PROGRAM,
                     .files = {{"a.wav", test::cut(wave16, 10)}},
                     .args = {"a.wav"},
                     .out = u8"エラーです\n",
                     .status = 11,
                     .after = {{"a.kvx", std::nullopt}}},
        program_case{.name = "LargestDeclaredFormatSize",
                     .program = RONDO_PROGRAM,
                     .files = {{"a.wav", riff({chunk("fmt ", test::fmt_payload({}), 0xFFFFFFFF)})}},
                     .args = {"a.wav"},
                     .out = u8"エラーです\n",
                     .status = 11,
                     .after = {{"a.kvx", std::nullopt}}},
        program_case{.name = "LargestDeclaredSamplerSize",
                     .program = RONDO_PROGRAM,
                     .files = {{"a.wav", riff({chunk("fmt ", test::fmt_payload({})),
                                               chunk("smpl", test::smpl_payload(1), 0xFFFFFFFF)})}},
                     .args = {"a.wav"},
                     .out = u8"smplチャンクが不正なためループしません。\nエラーです\n",
                     .status = 11,
                     .after = {{"a.kvx", std::nullopt}}},
        program_case{.name = "LargestDeclaredDataSize",
                     .program = RONDO_PROGRAM,
                     .files = {{"a.wav", riff({chunk("fmt ", test::fmt_payload({})),
                                               chunk("smpl", test::smpl_payload(1)),
                                               chunk("data", samples, 0xFFFFFFFF)})}},
                     .args = {"a.wav"},
                     .out = u8"ループアドレス:1H\nエラーです\n",
                     .status = 11,
                     .after = {{"a.kvx", std::nullopt}}},
        // The output file.
        program_case{.name = "InputNamedLikeItsOutput",
                     .program = RONDO_PROGRAM,
                     .files = {{"x.kvx", wave16}},
                     .args = {"x.kvx"},
                     .out = u8"ファイル[x.kvx]が開けません。\n",
                     .status = 1,
                     .after = {{"x.kvx", wave16}}},
        program_case{
            .name = "OutputNameLinksToTheInput",
            .program = RONDO_PROGRAM,
            .files = {{"a.wav", wave16_loop}},
            .args = {"a.wav"},
            .out = u8"ループアドレス:1f00H\nファイル[a.kvx]が開けません。\n",
            .status = 1,
            .after = {{"a.wav", wave16_loop}},
            .setup = [](const fs::path& dir) { test::make_symlink("a.wav", dir / "a.kvx"); }},
        program_case{
            .name = "OutputNameIsAHardLinkOfTheInput",
            .program = RONDO_PROGRAM,
            .files = {{"a.wav", wave16}},
            .args = {"a.wav"},
            .out = u8"ファイル[a.kvx]が開けません。\n",
            .status = 1,
            .after = {{"a.wav", wave16}, {"a.kvx", wave16}},
            .setup =
                [](const fs::path& dir) { fs::create_hard_link(dir / "a.wav", dir / "a.kvx"); }},
        program_case{.name = "OutputNameIsADirectory",
                     .program = RONDO_PROGRAM,
                     .files = {{"a.wav", wave16}},
                     .args = {"a.wav"},
                     .out = u8"ファイル[a.kvx]が開けません。\n",
                     .status = 1,
                     .setup = [](const fs::path& dir) { fs::create_directory(dir / "a.kvx"); }},
        program_case{
            .name = "OutputLinksIntoAMissingDirectory",
            .program = RONDO_PROGRAM,
            .files = {{"a.wav", wave16}},
            .args = {"a.wav"},
            .out = u8"ファイル[a.kvx]が開けません。\n",
            .status = 1,
            .after = {{"gone", std::nullopt}, {"a.wav", wave16}},
            .setup = [](const fs::path& dir) { test::make_symlink("gone/a.kvx", dir / "a.kvx"); }},
        program_case{
            .name = "OutputOnAFullDevice",
            .program = RONDO_PROGRAM,
            .files = {{"a.wav", wave16}},
            .args = {"a.wav"},
            .out = u8"ファイル[a.kvx]に書き込めません。\n",
            .status = 1,
            .setup = [](const fs::path& dir) { test::link_device("/dev/full", dir / "a.kvx"); }},
        program_case{.name = "OutputOverAFileSizeLimit",
                     .program = RONDO_PROGRAM,
                     .files = {{"a.wav", wave16}},
                     .args = {"a.wav"},
                     .out = u8"ファイル[a.kvx]に書き込めません。\n",
                     .status = 1,
                     .after = {{"a.kvx", std::nullopt}, {"a.wav", wave16}},
                     .setup = nullptr,
                     .file_size_limit = 600},
        // Windows: what a share mode and the backslash do.
        program_case{
            .name = "OutputHeldOpenAgainstWriting",
            .program = RONDO_PROGRAM,
            .files = {{"a.wav", wave16}, {"a.kvx", old_output}},
            .args = {"a.wav"},
            .out = u8"ファイル[a.kvx]が開けません。\n",
            .status = 1,
            .after = {{"a.kvx", old_output}, {"a.wav", wave16}},
            .setup = [](const fs::path& dir) { test::hold_denying_writes(dir / "a.kvx"); }},
        program_case{.name = "InputIsTheNullDevice",
                     .program = RONDO_PROGRAM,
                     .args = {"NUL"},
                     .out = u8"ファイル[NUL]が見つかりません。\n",
                     .status = 1,
                     .after = {{"NUL.kvx", std::nullopt}}},
        program_case{.name = "OutputBesideTheInputBehindABackslash",
                     .program = RONDO_PROGRAM,
                     .files = {{"set.2/piano", wave16}},
                     .args = {"set.2\\piano"},
                     .out = complete,
                     .status = 0,
                     .after = {{"set.2/piano.kvx", kvx_of(1, 2, 0, loop_off, samples)},
                               {"set.kvx", std::nullopt}},
                     .setup = only_where(test::missing::backslash_is_a_name)},
        // Names beyond ASCII: they open on every system, and on Windows they show and count in
        // code page 932.
        program_case{
            .name = "KatakanaName",
            .program = RONDO_PROGRAM,
            .files = {{piano_wav, wave16}},
            .args = {piano_wav},
            .out = complete,
            .status = 0,
            .after = {{piano_kvx, kvx_of(1, 2, 0, loop_off, samples)}, {piano_wav, wave16}}},
        program_case{.name = "KatakanaNameInAMessage",
                     .program = RONDO_PROGRAM,
                     .args = {piano_wav},
                     .out = u8"ファイル[ピアノ.wav]が見つかりません。\n",
                     .status = 1,
                     .after = {{piano_kvx, std::nullopt}},
                     .setup = only_where(test::missing::code_page_932_names)},
        program_case{.name = "CharactersOutsideCodePage932ShowAsQuestionMarks",
                     .program = RONDO_PROGRAM,
                     .args = {test::utf8(u8"café🎹.wav")},
                     .out = u8"ファイル[caf??.wav]が見つかりません。\n",
                     .status = 1,
                     .setup = only_where(test::missing::code_page_932_names)},
        program_case{.name = "OutputNameFitsInSixtyFourShiftJisBytes",
                     .program = RONDO_PROGRAM,
                     .files = {{katakana_name(30, ".wav"), wave16}},
                     .args = {katakana_name(30, ".wav")},
                     .out = complete,
                     .status = 0,
                     .after = {{katakana_name(30, ".kvx"), kvx_of(1, 2, 0, loop_off, samples)}},
                     .setup = only_where(test::missing::code_page_932_names)},
        program_case{.name = "OutputNameCountsItsUtf8Bytes",
                     .program = RONDO_PROGRAM,
                     .files = {{katakana_name(30, ".wav"), wave16}},
                     .args = {katakana_name(30, ".wav")},
                     .out = u8"ファイル名が長すぎます。\n",
                     .status = 10,
                     .after = {{katakana_name(30, ".kvx"), std::nullopt}},
                     .setup = only_where(test::missing::bytes_as_names)},
        // In UTF-8 messages a name counts its UTF-8 bytes on every system.
        program_case{.name = "OutputNameCountsItsUtf8BytesInUtf8Messages",
                     .program = RONDO_PROGRAM,
                     .files = {{katakana_name(30, ".wav"), wave16}},
                     .args = {katakana_name(30, ".wav")},
                     .out = u8"ファイル名が長すぎます。\n",
                     .status = 10,
                     .after = {{katakana_name(30, ".kvx"), std::nullopt}},
                     .setup = nullptr,
                     .file_size_limit = test::no_file_size_limit,
                     .messages = utf8_by_variable},
        program_case{.name = "OutputNameTooLongInShiftJisBytesToo",
                     .program = RONDO_PROGRAM,
                     .files = {{katakana_name(31, ".wav"), wave16}},
                     .args = {katakana_name(31, ".wav")},
                     .out = u8"ファイル名が長すぎます。\n",
                     .status = 10,
                     .after = {{katakana_name(31, ".kvx"), std::nullopt}}}),
    test::case_name());

// Converts a real recording instead of generated bytes. No expected output is kept for it, so the
// test checks the status, the end of the output, an empty standard error and that the result is
// longer than a bare header.
TEST(Example, TheShippedExampleConverts) {
  // The macro expands to a string, and two plain strings cannot be joined with the slash operator.
  // Wrapping the first one in fs::path makes the operator available and sets the separator for the
  // platform.
  const fs::path example = fs::path(RONDO_EXAMPLES) / "piano.wav";
  // Stops here with a clear failure if the example folder given by the build is wrong. Without
  // this check the copy below would throw, and the report would be about an exception and not
  // about the missing example.
  ASSERT_TRUE(fs::exists(example));
  // The folder is made by hand because this is a plain TEST without the fixture that the parallel
  // test uses. Its removal at the end is therefore also up to this test.
  const fs::path dir = test::make_temp_dir("rondo-example");
  // An empty path is how a failed creation shows. Going on with it would turn dir / "piano.wav"
  // into a relative name, and the copy would land in whatever folder the tests were started from.
  ASSERT_FALSE(dir.empty());
  // The program writes its output beside its input, so it gets a copy. Run on the original, it
  // would leave piano.kvx among the shipped examples.
  fs::copy_file(example, dir / "piano.wav");
  // The third argument names the folder the program runs in, which is why the bare name piano.wav
  // finds the copy and the output appears as piano.kvx in the same folder.
  const test::program_result result = test::run_program(RONDO_PROGRAM, {"piano.wav"}, {dir});
  // From here on the checks are EXPECT and not ASSERT, so one failing run reports its status, its
  // output and its error text together.
  EXPECT_EQ(result.exit_status, 0);
  // Only the end is compared, because RONDO's banner comes first. A line about a loop address
  // could also stand before the last line without failing this test; the table above is where
  // complete outputs are compared.
  EXPECT_TRUE(result.out.ends_with(test::console_text("Complete.\n")));
  EXPECT_EQ(result.err, "");
  // A file of exactly the header's size would be a conversion without samples, hence greater and
  // not equal. If there is no output at all, file_size throws, and GoogleTest reports that as a
  // failure of this test.
  EXPECT_GT(fs::file_size(dir / "piano.kvx"), kvx_header_size);
  // A failed EXPECT does not leave the function, so the folder is removed after such a failure as
  // well. remove_all also takes the copy and the output inside it.
  fs::remove_all(dir);
}

// Adds nothing to its base. The base supplies dir_, write_file and read_file, and the separate
// class gives the test below a suite name of its own, since GoogleTest names a TEST_F suite after
// its fixture.
class ParallelRuns : public test::temp_dir_test {};

// Starts 24 processes in one folder, each on an input of its own. If two runs shared a working
// file or mixed up their output names, one of the results would have the wrong length or content,
// because no two inputs are equal.
TEST_F(ParallelRuns, ManyConversionsInOneFolderEachGetTheirOwnOutput) {
  // Serves as the number of files, threads and statuses alike, so the loops below cannot get out
  // of step. It is an int to match the loop counters, which explains the casts wherever a counter
  // becomes an index or a size.
  constexpr int runs = 24;
  // All inputs are complete before the first thread starts. Writing them inside the threads would
  // spread the program starts out in time and make an overlap between the runs less likely.
  for (int i = 0; i < runs; ++i) {
    // The width alternates and the length grows with the number. For 3 this makes 5003 bytes of
    // 8-bit samples, for 4 it makes 5004 bytes, which are 2502 samples of 16 bits. Even numbers
    // always get an even byte count, so no 16-bit sample is cut in half. The cast is needed
    // because a braced list refuses to narrow an int.
    write_file("s" + std::to_string(i) + ".wav",
               test::simple_wave({1, 1, 22050, static_cast<std::uint16_t>(i % 2 ? 8 : 16)},
                                 test::ramp(5000 + static_cast<std::size_t>(i))));
  }
  // The thread objects may move when this vector grows, which does no harm: a running thread
  // refers to its own number and to the statuses, never to its entry here.
  std::vector<std::thread> threads;
  // The full size is set before any thread starts, so no element moves while threads write. Each
  // thread writes only its own element, and therefore no lock is needed. The starting value -1
  // differs from the expected 0, so an entry that was never filled in fails the check.
  std::vector<int> statuses(runs, -1);
  // The threads are started without waiting for one another. Joining inside this loop would run
  // the conversions one after the other, and the test would no longer say anything about parallel
  // use.
  for (int i = 0; i < runs; ++i) {
    // The number is captured by value and the rest by reference. The loop changes its counter
    // while earlier threads may not have read it yet, so with a captured reference two threads
    // could convert the same file and another would be left out.
    threads.emplace_back([&, i] {
      // The thread only stores the status. Output text and error text are dropped, and no
      // expectation is checked here, so all judging happens on the main thread once the runs are
      // over.
      statuses[static_cast<std::size_t>(i)] =
          test::run_program(RONDO_PROGRAM, {"s" + std::to_string(i) + ".wav"}, {dir_}).exit_status;
    });
  }
  // Every thread has to be joined before the vector is destroyed, because destroying a std::thread
  // that is still joinable ends the whole test program.
  for (auto& thread : threads) {
    // Joining also orders memory: what the thread wrote into its status is certain to be visible
    // to the loop below only after this call has returned.
    thread.join();
  }
  // A second pass over the same numbers. Because the inputs were derived from the number alone,
  // the expected files can be worked out again here and need not be kept.
  for (int i = 0; i < runs; ++i) {
    // Must be the same call as the one that made the input, including the seed that is left to its
    // default. If one of the two is changed, the other has to follow.
    const bytes body = test::ramp(5000 + static_cast<std::size_t>(i));
    // Checked with EXPECT so that one failed run does not hide the others. Together with the
    // number printed below, this shows whether a single run failed or all of them.
    EXPECT_EQ(statuses[static_cast<std::size_t>(i)], 0);
    // Odd numbers were 8-bit inputs, so their expected body is flipped and their width field is 0.
    // Even numbers keep their bytes and have 1. The rate code is 2 in both, as every input has
    // 22050 Hz. For 3 that is kvx_of(0, 2, 0, loop_off, flipped body) with 5003 bytes behind the
    // header.
    EXPECT_EQ(
        read_file("s" + std::to_string(i) + ".kvx"),
        i % 2 ? kvx_of(0, 2, 0, loop_off, test::flipped(body)) : kvx_of(1, 2, 0, loop_off, body))
        << i;
  }
}

}  // namespace
}  // namespace rondo
