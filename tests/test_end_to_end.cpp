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

bytes kvx_of(std::uint8_t is_16bit, std::uint8_t rate_code, std::uint32_t loop_address,
             std::uint8_t loop_mode, const bytes& body) {
  return test::kvx_file(test::header_fields(is_16bit, static_cast<std::uint32_t>(body.size()),
                                            rate_code, loop_address, loop_mode),
                        body);
}

const bytes samples = test::ramp(1000, 0x10);
const bytes wave16 = test::simple_wave({1, 1, 22050, 16}, samples);
const bytes wave8 = test::simple_wave({1, 1, 44100, 8}, samples);
const bytes wave16_loop = test::simple_wave({1, 1, 11025, 16}, samples, 0x1F00);
const bytes old_output(77, 0x33);

// The RIFF size is never judged: a file that declares 0, 7 or the largest size converts alike.
bytes with_riff_size(bytes wave, std::uint32_t size) {
  for (std::size_t i = 0; i < 4; ++i) {
    wave[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
  }
  return wave;
}
const std::string long_stem(61, 'n');
const std::string long_extension = "p." + std::string(70, 'e');
// 53 bytes of folders: with "/kick_01.kvx" behind them, one byte over the limit.
const std::string long_path = "Samples/My Project 2024/Drums/Acoustic/Room Mics/Kits";

using test::program_case;
using test::ProgramRun;

const std::u8string complete = u8"Complete.\n";
const std::u8string usage =
    u8"usage: RONDO wave_file [loop_address]\n"
    u8"       loop_address の先頭に0xをつけると16進数で指定できます。\n"
    u8"       小数部には対応していません。\n";
const std::u8string loop_forms =
    u8"       10進数: 100\n"
    u8"       16進数: 0x1F00 (先頭に0xまたは0X)\n"
    u8"        8進数: 010 (先頭に0)\n";
// RONDO_ENCODING alone decides RONDO's encoding; without it, a UTF-8 locale changes nothing.
const test::message_settings utf8_by_variable{"C", "UTF-8", true};
const test::message_settings utf8_locale{"C.UTF-8", std::nullopt, false};

// Names beyond ASCII. A katakana takes three bytes in UTF-8 and two in Shift_JIS.
std::string katakana_name(std::size_t count, std::string_view extension) {
  std::string name;
  for (std::size_t i = 0; i < count; ++i) {
    name += test::utf8(u8"ア");
  }
  return name.append(extension);
}
const std::string piano_wav = test::utf8(u8"ピアノ.wav");
const std::string piano_kvx = test::utf8(u8"ピアノ.kvx");

// A set-up for a case that only one kind of system makes.
std::function<void(const fs::path&)> only_where(std::string_view missing) {
  return [missing](const fs::path&) { test::need(missing); };
}

INSTANTIATE_TEST_SUITE_P(
    Rondo, ProgramRun,
    ::testing::Values(
        // The command line.
        program_case{"NoArgument",
                     RONDO_PROGRAM,
                     {},
                     {},
                     u8"usage: RONDO wave_file [loop_address]\n"
                     u8"       loop_address の先頭に0xをつけると16進数で指定できます。\n"
                     u8"       小数部には対応していません。\n",
                     3,
                     {}},
        program_case{"ThreeArguments",
                     RONDO_PROGRAM,
                     {{"a.wav", wave16}},
                     {"a.wav", "1", "2"},
                     u8"usage: RONDO wave_file [loop_address]\n"
                     u8"       loop_address の先頭に0xをつけると16進数で指定できます。\n"
                     u8"       小数部には対応していません。\n",
                     3,
                     {{"a.kvx", std::nullopt}}},
        // --help and --version only as the one argument; anything else names a file.
        program_case{"HelpAlone", RONDO_PROGRAM, {}, {"--help"}, usage + loop_forms, 0, {}},
        program_case{"VersionAloneIsTheBanner", RONDO_PROGRAM, {}, {"--version"}, u8"", 0, {}},
        program_case{"HelpWithALoopAddressIsAFile",
                     RONDO_PROGRAM,
                     {{"--help", wave16}},
                     {"--help", "100"},
                     u8"ループアドレス:64H\n" + complete,
                     0,
                     {{"--help.kvx", kvx_of(1, 2, 100, loop_on, samples)}}},
        program_case{"AFileNamedLikeAnOption",
                     RONDO_PROGRAM,
                     {{"-x", wave16}},
                     {"-x"},
                     complete,
                     0,
                     {{"-x.kvx", kvx_of(1, 2, 0, loop_off, samples)}}},
        program_case{"VersionMisspeltIsAFile",
                     RONDO_PROGRAM,
                     {},
                     {"--versio"},
                     u8"ファイル[--versio]が見つかりません。\n",
                     1,
                     {}},
        program_case{"HelpTwiceIsAFileAndALoop",
                     RONDO_PROGRAM,
                     {},
                     {"--help", "--help"},
                     u8"ファイル[--help]が見つかりません。\n",
                     1,
                     {}},
        // The encoding of the messages.
        program_case{"HelpInUtf8",
                     RONDO_PROGRAM,
                     {},
                     {"--help"},
                     usage + loop_forms,
                     0,
                     {},
                     nullptr,
                     test::no_file_size_limit,
                     utf8_by_variable},
        program_case{"LoopAndCompleteInUtf8",
                     RONDO_PROGRAM,
                     {{"loop.wav", wave16_loop}},
                     {"loop.wav"},
                     u8"ループアドレス:1f00H\n" + complete,
                     0,
                     {{"loop.kvx", kvx_of(1, 4, 0x1F00, loop_on, samples)}},
                     nullptr,
                     test::no_file_size_limit,
                     utf8_by_variable},
        program_case{"AUtf8NameInUtf8InAnyCase",
                     RONDO_PROGRAM,
                     {},
                     {"ピアノ.wav"},
                     u8"ファイル[ピアノ.wav]が見つかりません。\n",
                     1,
                     {},
                     nullptr,
                     test::no_file_size_limit,
                     {"C.UTF-8", "utf-8", true}},
        program_case{"AUtf8LocaleKeepsShiftJis",
                     RONDO_PROGRAM,
                     {{"loop.wav", wave16_loop}},
                     {"loop.wav"},
                     u8"ループアドレス:1f00H\n" + complete,
                     0,
                     {},
                     nullptr,
                     test::no_file_size_limit,
                     utf8_locale},
        program_case{"ShiftJisByTheVariable",
                     RONDO_PROGRAM,
                     {},
                     {},
                     usage,
                     3,
                     {},
                     nullptr,
                     test::no_file_size_limit,
                     {"C.UTF-8", "SHIFT_JIS", false}},
        program_case{"AnUnknownValueIsSilentShiftJis",
                     RONDO_PROGRAM,
                     {},
                     {"none.wav"},
                     u8"ファイル[none.wav]が見つかりません。\n",
                     1,
                     {},
                     nullptr,
                     test::no_file_size_limit,
                     {"C.UTF-8", "UTF-16", false}},
        program_case{"NameTooLongBeforeTooManyArguments",
                     RONDO_PROGRAM,
                     {},
                     {long_stem + ".wav", "1", "2"},
                     u8"ファイル名が長すぎます。\n",
                     10,
                     {}},
        // The limit counts the whole path as given, not the file's own name.
        program_case{"AShortNameInALongPath",
                     RONDO_PROGRAM,
                     {{long_path + "/kick_01.wav", wave16}},
                     {long_path + "/kick_01.wav"},
                     u8"ファイル名が長すぎます。\n",
                     10,
                     {{long_path + "/kick_01.kvx", std::nullopt}}},
        program_case{"LongArgumentWhoseOutputNameFits",
                     RONDO_PROGRAM,
                     {{long_extension, wave16}},
                     {long_extension},
                     complete,
                     0,
                     {{"p.kvx", kvx_of(1, 2, 0, loop_off, samples)}}},
        // Conversions.
        program_case{"SixteenBitNoLoop",
                     RONDO_PROGRAM,
                     {{"tone.wav", wave16}},
                     {"tone.wav"},
                     complete,
                     0,
                     {{"tone.kvx", kvx_of(1, 2, 0, loop_off, samples)}, {"tone.wav", wave16}}},
        program_case{"RiffSizeZero",
                     RONDO_PROGRAM,
                     {{"a.wav", with_riff_size(wave16, 0)}},
                     {"a.wav"},
                     complete,
                     0,
                     {{"a.kvx", kvx_of(1, 2, 0, loop_off, samples)}}},
        program_case{"RiffSizeSeven",
                     RONDO_PROGRAM,
                     {{"a.wav", with_riff_size(wave16, 7)}},
                     {"a.wav"},
                     complete,
                     0,
                     {{"a.kvx", kvx_of(1, 2, 0, loop_off, samples)}}},
        program_case{"RiffSizeLargest",
                     RONDO_PROGRAM,
                     {{"a.wav", with_riff_size(wave16, 0xFFFFFFFF)}},
                     {"a.wav"},
                     complete,
                     0,
                     {{"a.kvx", kvx_of(1, 2, 0, loop_off, samples)}}},
        program_case{"EightBitBecomesSigned",
                     RONDO_PROGRAM,
                     {{"tone.WAV", wave8}},
                     {"tone.WAV"},
                     complete,
                     0,
                     {{"tone.kvx", kvx_of(0, 0, 0, loop_off, test::flipped(samples))}}},
        program_case{"LoopFromTheSamplerChunk",
                     RONDO_PROGRAM,
                     {{"loop.wav", wave16_loop}},
                     {"loop.wav"},
                     u8"ループアドレス:1f00H\n" + complete,
                     0,
                     {{"loop.kvx", kvx_of(1, 4, 0x1F00, loop_on, samples)}}},
        program_case{"LoopFromTheCommandLineWins",
                     RONDO_PROGRAM,
                     {{"loop.wav", wave16_loop}},
                     {"loop.wav", "0x10000"},
                     u8"ループアドレス:10000H\n" + complete,
                     0,
                     {{"loop.kvx", kvx_of(1, 4, 0x10000, loop_on, samples)}}},
        program_case{"LoopAtZeroFromTheCommandLine",
                     RONDO_PROGRAM,
                     {{"a.wav", wave16}},
                     {"a.wav", "0"},
                     u8"ループアドレス:0H\n" + complete,
                     0,
                     {{"a.kvx", kvx_of(1, 2, 0, loop_on, samples)}}},
        program_case{"OctalLoopAddress",
                     RONDO_PROGRAM,
                     {{"a.wav", wave16}},
                     {"a.wav", "010"},
                     u8"ループアドレス:8H\n" + complete,
                     0,
                     {{"a.kvx", kvx_of(1, 2, 8, loop_on, samples)}}},
        program_case{
            "BrokenSamplerChunkAndCommandLineLoop",
            RONDO_PROGRAM,
            {{"a.wav", riff({chunk("fmt ", test::fmt_payload({})),
                             chunk("smpl", test::smpl_payload(1, 2)), chunk("data", samples)})}},
            {"a.wav", "100"},
            u8"smplチャンクが不正なためループしません。\nループアドレス:64H\n" + complete,
            0,
            {{"a.kvx", kvx_of(1, 2, 100, loop_on, samples)}}},
        program_case{"ReplacesAnEarlierOutput",
                     RONDO_PROGRAM,
                     {{"a.wav", wave16}, {"a.kvx", old_output}},
                     {"a.wav"},
                     complete,
                     0,
                     {{"a.kvx", kvx_of(1, 2, 0, loop_off, samples)}}},
        program_case{
            "OutputBesideTheInputInADottedDirectory",
            RONDO_PROGRAM,
            {{"set.2/piano", wave16}},
            {"set.2/piano"},
            complete,
            0,
            {{"set.2/piano.kvx", kvx_of(1, 2, 0, loop_off, samples)}, {"set.kvx", std::nullopt}}},
        program_case{"EmptyData",
                     RONDO_PROGRAM,
                     {{"a.wav", test::simple_wave({1, 1, 8270, 8}, {})}},
                     {"a.wav"},
                     complete,
                     0,
                     {{"a.kvx", kvx_of(0, 5, 0, loop_off, {})}}},
        // Rejected inputs: their message and status, no output, an earlier output untouched.
        program_case{"MissingInput",
                     RONDO_PROGRAM,
                     {},
                     {"none.wav"},
                     u8"ファイル[none.wav]が見つかりません。\n",
                     1,
                     {{"none.kvx", std::nullopt}}},
        program_case{"InputIsADirectory",
                     RONDO_PROGRAM,
                     {},
                     {"d.wav"},
                     u8"ファイル[d.wav]が見つかりません。\n",
                     1,
                     {{"d.kvx", std::nullopt}},
                     [](const fs::path& dir) { fs::create_directory(dir / "d.wav"); }},
        program_case{"InputIsAFifo",
                     RONDO_PROGRAM,
                     {},
                     {"f.wav"},
                     u8"ファイル[f.wav]が見つかりません。\n",
                     1,
                     {{"f.kvx", std::nullopt}},
                     [](const fs::path& dir) { test::make_fifo(dir / "f.wav"); }},
        program_case{"InputIsADevice",
                     RONDO_PROGRAM,
                     {},
                     {"z.wav"},
                     u8"ファイル[z.wav]が見つかりません。\n",
                     1,
                     {{"z.kvx", std::nullopt}},
                     [](const fs::path& dir) { test::link_device("/dev/zero", dir / "z.wav"); }},
        program_case{"EmptyFile",
                     RONDO_PROGRAM,
                     {{"a.wav", {}}, {"a.kvx", old_output}},
                     {"a.wav"},
                     u8"WAVEフォーマットのファイルではありません。\n",
                     1,
                     {{"a.kvx", old_output}}},
        program_case{"RandomBytes",
                     RONDO_PROGRAM,
                     {{"a.wav", test::ramp(5000, 0x9D)}},
                     {"a.wav"},
                     u8"WAVEフォーマットのファイルではありません。\n",
                     1,
                     {{"a.kvx", std::nullopt}}},
        program_case{"NoFormatChunk",
                     RONDO_PROGRAM,
                     {{"a.wav", riff({chunk("data", samples)})}},
                     {"a.wav"},
                     u8"fmt チャンクが見つかりません。\n",
                     2,
                     {{"a.kvx", std::nullopt}}},
        program_case{"Compressed",
                     RONDO_PROGRAM,
                     {{"a.wav", test::simple_wave({2, 1, 22050, 4}, samples)}},
                     {"a.wav"},
                     u8"対応していないフォーマットです：リニア(無圧縮)PCMのみ対応です。\n",
                     4,
                     {{"a.kvx", std::nullopt}}},
        program_case{"Stereo",
                     RONDO_PROGRAM,
                     {{"a.wav", test::simple_wave({1, 2, 22050, 16}, samples)}},
                     {"a.wav"},
                     u8"対応していないフォーマットです：モノラルのデータのみ対応です。\n",
                     5,
                     {{"a.kvx", std::nullopt}}},
        program_case{"TwentyFourBit",
                     RONDO_PROGRAM,
                     {{"a.wav", test::simple_wave({1, 1, 22050, 24}, samples)}},
                     {"a.wav"},
                     u8"対応していないフォーマットです：8ビットまたは16ビットのみ対応です。\n",
                     6,
                     {{"a.kvx", std::nullopt}}},
        program_case{"Rate48000",
                     RONDO_PROGRAM,
                     {{"a.wav", test::simple_wave({1, 1, 48000, 16}, samples)}},
                     {"a.wav"},
                     u8"対応していない周波数です。\n",
                     7,
                     {{"a.kvx", std::nullopt}}},
        program_case{
            "NoDataChunkAfterTheLoopMessage",
            RONDO_PROGRAM,
            {{"a.wav", riff({chunk("fmt ", test::fmt_payload({}))})}, {"a.kvx", old_output}},
            {"a.wav", "5"},
            u8"ループアドレス:5H\ndataチャンクが見つかりません。\n",
            8,
            {{"a.kvx", old_output}}},
        program_case{"DataCutShortBehindASamplerChunk",
                     RONDO_PROGRAM,
                     {{"a.wav", test::cut(wave16_loop, 10)}, {"a.kvx", old_output}},
                     {"a.wav"},
                     u8"ループアドレス:1f00H\nエラーです\n",
                     11,
                     {{"a.kvx", old_output}}},
        program_case{"DataCutShortWithoutASamplerChunk",
                     RONDO_PROGRAM,
                     {{"a.wav", test::cut(wave16, 10)}},
                     {"a.wav"},
                     u8"エラーです\n",
                     11,
                     {{"a.kvx", std::nullopt}}},
        program_case{"LargestDeclaredFormatSize",
                     RONDO_PROGRAM,
                     {{"a.wav", riff({chunk("fmt ", test::fmt_payload({}), 0xFFFFFFFF)})}},
                     {"a.wav"},
                     u8"エラーです\n",
                     11,
                     {{"a.kvx", std::nullopt}}},
        program_case{"LargestDeclaredSamplerSize",
                     RONDO_PROGRAM,
                     {{"a.wav", riff({chunk("fmt ", test::fmt_payload({})),
                                      chunk("smpl", test::smpl_payload(1), 0xFFFFFFFF)})}},
                     {"a.wav"},
                     u8"smplチャンクが不正なためループしません。\nエラーです\n",
                     11,
                     {{"a.kvx", std::nullopt}}},
        program_case{"LargestDeclaredDataSize",
                     RONDO_PROGRAM,
                     {{"a.wav", riff({chunk("fmt ", test::fmt_payload({})),
                                      chunk("smpl", test::smpl_payload(1)),
                                      chunk("data", samples, 0xFFFFFFFF)})}},
                     {"a.wav"},
                     u8"ループアドレス:1H\nエラーです\n",
                     11,
                     {{"a.kvx", std::nullopt}}},
        // The output file.
        program_case{"InputNamedLikeItsOutput",
                     RONDO_PROGRAM,
                     {{"x.kvx", wave16}},
                     {"x.kvx"},
                     u8"ファイル[x.kvx]が開けません。\n",
                     1,
                     {{"x.kvx", wave16}}},
        program_case{"OutputNameLinksToTheInput",
                     RONDO_PROGRAM,
                     {{"a.wav", wave16_loop}},
                     {"a.wav"},
                     u8"ループアドレス:1f00H\nファイル[a.kvx]が開けません。\n",
                     1,
                     {{"a.wav", wave16_loop}},
                     [](const fs::path& dir) { test::make_symlink("a.wav", dir / "a.kvx"); }},
        program_case{
            "OutputNameIsAHardLinkOfTheInput",
            RONDO_PROGRAM,
            {{"a.wav", wave16}},
            {"a.wav"},
            u8"ファイル[a.kvx]が開けません。\n",
            1,
            {{"a.wav", wave16}, {"a.kvx", wave16}},
            [](const fs::path& dir) { fs::create_hard_link(dir / "a.wav", dir / "a.kvx"); }},
        program_case{"OutputNameIsADirectory",
                     RONDO_PROGRAM,
                     {{"a.wav", wave16}},
                     {"a.wav"},
                     u8"ファイル[a.kvx]が開けません。\n",
                     1,
                     {},
                     [](const fs::path& dir) { fs::create_directory(dir / "a.kvx"); }},
        program_case{"OutputLinksIntoAMissingDirectory",
                     RONDO_PROGRAM,
                     {{"a.wav", wave16}},
                     {"a.wav"},
                     u8"ファイル[a.kvx]が開けません。\n",
                     1,
                     {{"gone", std::nullopt}, {"a.wav", wave16}},
                     [](const fs::path& dir) { test::make_symlink("gone/a.kvx", dir / "a.kvx"); }},
        program_case{"OutputOnAFullDevice",
                     RONDO_PROGRAM,
                     {{"a.wav", wave16}},
                     {"a.wav"},
                     u8"ファイル[a.kvx]に書き込めません。\n",
                     1,
                     {},
                     [](const fs::path& dir) { test::link_device("/dev/full", dir / "a.kvx"); }},
        program_case{"OutputOverAFileSizeLimit",
                     RONDO_PROGRAM,
                     {{"a.wav", wave16}},
                     {"a.wav"},
                     u8"ファイル[a.kvx]に書き込めません。\n",
                     1,
                     {{"a.kvx", std::nullopt}, {"a.wav", wave16}},
                     nullptr,
                     600},
        // Windows: what a share mode and the backslash do.
        program_case{"OutputHeldOpenAgainstWriting",
                     RONDO_PROGRAM,
                     {{"a.wav", wave16}, {"a.kvx", old_output}},
                     {"a.wav"},
                     u8"ファイル[a.kvx]が開けません。\n",
                     1,
                     {{"a.kvx", old_output}, {"a.wav", wave16}},
                     [](const fs::path& dir) { test::hold_denying_writes(dir / "a.kvx"); }},
        program_case{"InputIsTheNullDevice",
                     RONDO_PROGRAM,
                     {},
                     {"NUL"},
                     u8"ファイル[NUL]が見つかりません。\n",
                     1,
                     {{"NUL.kvx", std::nullopt}}},
        program_case{
            "OutputBesideTheInputBehindABackslash",
            RONDO_PROGRAM,
            {{"set.2/piano", wave16}},
            {"set.2\\piano"},
            complete,
            0,
            {{"set.2/piano.kvx", kvx_of(1, 2, 0, loop_off, samples)}, {"set.kvx", std::nullopt}},
            only_where(test::missing::backslash_is_a_name)},
        // Names beyond ASCII: they open on every system, and on Windows they show and count in
        // code page 932.
        program_case{"KatakanaName",
                     RONDO_PROGRAM,
                     {{piano_wav, wave16}},
                     {piano_wav},
                     complete,
                     0,
                     {{piano_kvx, kvx_of(1, 2, 0, loop_off, samples)}, {piano_wav, wave16}}},
        program_case{"KatakanaNameInAMessage",
                     RONDO_PROGRAM,
                     {},
                     {piano_wav},
                     u8"ファイル[ピアノ.wav]が見つかりません。\n",
                     1,
                     {{piano_kvx, std::nullopt}},
                     only_where(test::missing::code_page_932_names)},
        program_case{"CharactersOutsideCodePage932ShowAsQuestionMarks",
                     RONDO_PROGRAM,
                     {},
                     {test::utf8(u8"café🎹.wav")},
                     u8"ファイル[caf??.wav]が見つかりません。\n",
                     1,
                     {},
                     only_where(test::missing::code_page_932_names)},
        program_case{"OutputNameFitsInSixtyFourShiftJisBytes",
                     RONDO_PROGRAM,
                     {{katakana_name(30, ".wav"), wave16}},
                     {katakana_name(30, ".wav")},
                     complete,
                     0,
                     {{katakana_name(30, ".kvx"), kvx_of(1, 2, 0, loop_off, samples)}},
                     only_where(test::missing::code_page_932_names)},
        program_case{"OutputNameCountsItsUtf8Bytes",
                     RONDO_PROGRAM,
                     {{katakana_name(30, ".wav"), wave16}},
                     {katakana_name(30, ".wav")},
                     u8"ファイル名が長すぎます。\n",
                     10,
                     {{katakana_name(30, ".kvx"), std::nullopt}},
                     only_where(test::missing::bytes_as_names)},
        // In UTF-8 messages a name counts its UTF-8 bytes on every system.
        program_case{"OutputNameCountsItsUtf8BytesInUtf8Messages",
                     RONDO_PROGRAM,
                     {{katakana_name(30, ".wav"), wave16}},
                     {katakana_name(30, ".wav")},
                     u8"ファイル名が長すぎます。\n",
                     10,
                     {{katakana_name(30, ".kvx"), std::nullopt}},
                     nullptr,
                     test::no_file_size_limit,
                     utf8_by_variable},
        program_case{"OutputNameTooLongInShiftJisBytesToo",
                     RONDO_PROGRAM,
                     {{katakana_name(31, ".wav"), wave16}},
                     {katakana_name(31, ".wav")},
                     u8"ファイル名が長すぎます。\n",
                     10,
                     {{katakana_name(31, ".kvx"), std::nullopt}}}),
    test::case_name());

TEST(Example, TheShippedExampleConverts) {
  const fs::path example = fs::path(RONDO_EXAMPLES) / "piano.wav";
  ASSERT_TRUE(fs::exists(example));
  const fs::path dir = test::make_temp_dir("rondo-example");
  ASSERT_FALSE(dir.empty());
  fs::copy_file(example, dir / "piano.wav");
  const test::program_result result = test::run_program(RONDO_PROGRAM, {"piano.wav"}, {dir});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_TRUE(result.out.ends_with(test::console_text("Complete.\n")));
  EXPECT_EQ(result.err, "");
  EXPECT_GT(fs::file_size(dir / "piano.kvx"), kvx_header_size);
  fs::remove_all(dir);
}

class ParallelRuns : public test::temp_dir_test {};

TEST_F(ParallelRuns, ManyConversionsInOneFolderEachGetTheirOwnOutput) {
  constexpr int runs = 24;
  for (int i = 0; i < runs; ++i) {
    write_file("s" + std::to_string(i) + ".wav",
               test::simple_wave({1, 1, 22050, static_cast<std::uint16_t>(i % 2 ? 8 : 16)},
                                 test::ramp(5000 + static_cast<std::size_t>(i))));
  }
  std::vector<std::thread> threads;
  std::vector<int> statuses(runs, -1);
  for (int i = 0; i < runs; ++i) {
    threads.emplace_back([&, i] {
      statuses[static_cast<std::size_t>(i)] =
          test::run_program(RONDO_PROGRAM, {"s" + std::to_string(i) + ".wav"}, {dir_}).exit_status;
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  for (int i = 0; i < runs; ++i) {
    const bytes body = test::ramp(5000 + static_cast<std::size_t>(i));
    EXPECT_EQ(statuses[static_cast<std::size_t>(i)], 0);
    EXPECT_EQ(
        read_file("s" + std::to_string(i) + ".kvx"),
        i % 2 ? kvx_of(0, 2, 0, loop_off, test::flipped(body)) : kvx_of(1, 2, 0, loop_off, body))
        << i;
  }
}

}  // namespace
}  // namespace rondo
