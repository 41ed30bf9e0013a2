// Runs the built kvxinfo and kvx2wav the way a user does: standard output, standard error, the
// exit status and the files left behind.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "kvx/header.hpp"
#include "support/case_table.hpp"
#include "support/companion_files.hpp"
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

const bytes& kvx = test::companion_kvx;
const bytes broken = [] {
  bytes out = kvx;
  out[20] = 0;
  return out;
}();
const bytes& wave = test::companion_wave;
const bytes old(9, 0x44);

using test::program_case;
using test::ProgramRun;

const std::u8string kvxinfo_usage =
    u8"usage: kvxinfo [--json] kvx_file...\n"
    u8"       --json をつけると1ファイル1行のJSONで出力します。\n";
const std::u8string kvx2wav_usage =
    u8"usage: kvx2wav kvx_file [wave_file]\n"
    u8"       wave_file を省略すると kvx_file の名前に .wav をつけて書き出します。\n"
    u8"       すでにあるファイルは、wave_file に指定したときだけ上書きします。\n";
const std::u8string options = u8"       --help で使い方を、--version で版を表示します。\n";
const std::u8string valid = u8"  正常なkvxファイルです。\n";
const std::u8string kvxinfo_version =
    u8"kvxinfo Ver.1.0.0\nCopyright (C) 2026 the RONDO developers\n";
const std::u8string kvx2wav_version =
    u8"kvx2wav Ver.1.0.0\nCopyright (C) 2026 the RONDO developers\n";
const bytes wave_file = test::simple_wave({1, 1, 22050, 16}, test::ramp(100));
const std::u8string unknown_encoding =
    u8"環境変数RONDO_ENCODINGの値[UTF_8]は使えません(SHIFT_JISかUTF-8のみ)。"
    u8"ロケールの文字コードで表示します。\n";
// Files kvxinfo cannot read, one of each cause but permission: no such file, a path through a
// file, a folder, and a file whose read fails (the process's own memory at address 0).
const std::vector<std::string> unreadable{"none.kvx", "a.kvx/b.kvx", "d.kvx", "/proc/self/mem"};
const auto make_folder = [](const fs::path& dir) {
  test::need(test::missing::failing_reads);
  fs::create_directory(dir / "d.kvx");
};

// Root reads every file, so as root the run drops to nobody first.
program_case unreadable_for_its_user(std::string name, std::vector<std::string> args,
                                     std::u8string out) {
  program_case c{std::move(name),
                 KVXINFO_PROGRAM,
                 {{"locked.kvx", kvx}},
                 std::move(args),
                 std::move(out),
                 2,
                 {},
                 [](const fs::path& dir) {
                   test::need(test::missing::read_permission);
                   fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read |
                                            fs::perms::others_exec);
                   fs::permissions(dir / "locked.kvx", fs::perms::none);
                 }};
#ifndef _WIN32
  if (::geteuid() == 0) {
    c.args.insert(c.args.begin(),
                  {"--reuid=65534", "--regid=65534", "--clear-groups", "--", KVXINFO_PROGRAM});
    c.program = "/usr/bin/setpriv";
  }
#endif
  return c;
}

const std::u8string a_report =
    u8"ファイル[a.kvx]\n  サンプル幅: 8ビット\n  周波数コード: 4 (11025Hz)\n  サンプル数: 3\n"
    u8"  ループ: あり (ループアドレス:2H)\n  データ長: 3バイト\n";

INSTANTIATE_TEST_SUITE_P(
    Companions, ProgramRun,
    ::testing::Values(
        program_case{"InfoWithoutFiles", KVXINFO_PROGRAM, {}, {}, kvxinfo_usage, 3, {}},
        program_case{"InfoUnknownOption", KVXINFO_PROGRAM, {}, {"-x", "--x"}, kvxinfo_usage, 3, {}},
        program_case{"InfoValid",
                     KVXINFO_PROGRAM,
                     {{"a.kvx", kvx}},
                     {"a.kvx"},
                     a_report + u8"  正常なkvxファイルです。\n",
                     0,
                     {{"a.kvx", kvx}}},
        program_case{"InfoInvalidThenMissing",
                     KVXINFO_PROGRAM,
                     {{"a.kvx", broken}},
                     {"a.kvx", "none.kvx"},
                     a_report + u8"  エラー: オフセット20(14H): 5FHのはずが00Hです。\n"
                                u8"  kvxファイルとして正しくありません。\n"
                                u8"ファイル[none.kvx]が見つかりません。\n",
                     2,
                     {}},
        program_case{"InfoJson",
                     KVXINFO_PROGRAM,
                     {{"a.kvx", kvx}},
                     {"--json", "a.kvx"},
                     u8"{\"file\":\"a.kvx\",\"readable\":true,\"valid\":true,\"bits\":8,"
                     u8"\"rate_code\":4,\"sample_rate\":11025,\"sample_count\":3,\"loop\":true,"
                     u8"\"loop_mode\":255,\"loop_address\":2,\"body_length\":3,\"problems\":[]}\n",
                     0,
                     {}},
        // Why a file cannot be read, named in the text and in the JSON.
        program_case{"InfoEachCauseOfAnUnreadableFile",
                     KVXINFO_PROGRAM,
                     {{"a.kvx", kvx}},
                     unreadable,
                     u8"ファイル[none.kvx]が見つかりません。\n"
                     u8"ファイル[a.kvx/b.kvx]が見つかりません。\n"
                     u8"ファイル[d.kvx]は通常のファイルではありません。\n"
                     u8"ファイル[/proc/self/mem]が読めません。\n",
                     2,
                     {},
                     make_folder},
        program_case{
            "InfoEachCauseInJson",
            KVXINFO_PROGRAM,
            {{"a.kvx", kvx}},
            [] {
              std::vector<std::string> args{"--json"};
              args.insert(args.end(), unreadable.begin(), unreadable.end());
              return args;
            }(),
            u8"{\"file\":\"none.kvx\",\"readable\":false,\"valid\":false,\"error\":\"missing\"}\n"
            u8"{\"file\":\"a.kvx/b.kvx\",\"readable\":false,\"valid\":false,\"error\":"
            u8"\"missing\"}\n"
            u8"{\"file\":\"d.kvx\",\"readable\":false,\"valid\":false,\"error\":"
            u8"\"not_regular\"}\n"
            u8"{\"file\":\"/proc/self/mem\",\"readable\":false,\"valid\":false,\"error\":"
            u8"\"read_failed\"}\n",
            2,
            {},
            make_folder},
        unreadable_for_its_user("InfoWithoutPermission", {"locked.kvx"},
                                u8"ファイル[locked.kvx]を読む権限がありません。\n"),
        unreadable_for_its_user(
            "InfoWithoutPermissionInJson", {"--json", "locked.kvx"},
            u8"{\"file\":\"locked.kvx\",\"readable\":false,\"valid\":false,\"error\":"
            u8"\"permission\"}\n"),
        // A WAVE file is named as one.
        program_case{
            "InfoOnAWaveFile",
            KVXINFO_PROGRAM,
            {{"piano.wav", wave_file}},
            {"piano.wav"},
            u8"ファイル[piano.wav]はWAVEファイルです。kvxファイルにはRONDOで変換します。\n",
            1,
            {}},
        program_case{"InfoOnAWaveFileInJson",
                     KVXINFO_PROGRAM,
                     {{"piano.wav", wave_file}},
                     {"--json", "piano.wav"},
                     u8"{\"file\":\"piano.wav\",\"readable\":true,\"valid\":false,\"problems\":"
                     u8"[{\"check\":\"wave_file\",\"offset\":0,\"expected\":90,\"found\":82}]}\n",
                     1,
                     {}},
        program_case{"WaveFromAWaveFile",
                     KVX2WAV_PROGRAM,
                     {{"piano.wav", wave_file}},
                     {"piano.wav"},
                     u8"ファイル[piano.wav]はkvxファイルとして正しくありません。\n"
                     u8"  エラー: WAVEファイルです。kvxファイルにはRONDOで変換します。\n",
                     2,
                     {{"piano.wav.wav", std::nullopt}}},
        // --help and --version anywhere on the command line, as getopt_long reads it.
        program_case{"InfoHelp", KVXINFO_PROGRAM, {}, {"--help"}, kvxinfo_usage + options, 0, {}},
        program_case{"InfoVersionAmongFiles",
                     KVXINFO_PROGRAM,
                     {{"a.kvx", kvx}},
                     {"a.kvx", "--version"},
                     kvxinfo_version,
                     0,
                     {}},
        program_case{"InfoNamesBehindTwoDashes",
                     KVXINFO_PROGRAM,
                     {},
                     {"--", "--help"},
                     u8"ファイル[--help]が見つかりません。\n",
                     2,
                     {}},
        program_case{"WaveHelpBehindAFile",
                     KVX2WAV_PROGRAM,
                     {{"a.kvx", kvx}},
                     {"a.kvx", "--help"},
                     kvx2wav_usage + options,
                     0,
                     {{"a.kvx.wav", std::nullopt}}},
        program_case{"WaveVersion", KVX2WAV_PROGRAM, {}, {"--version"}, kvx2wav_version, 0, {}},
        program_case{"WaveUnknownOption",
                     KVX2WAV_PROGRAM,
                     {{"a.kvx", kvx}},
                     {"a.kvx", "--force"},
                     kvx2wav_usage,
                     3,
                     {{"a.kvx.wav", std::nullopt}}},
        // The encoding: the locale's codeset, unless RONDO_ENCODING names one.
        program_case{"InfoFollowsAUtf8Locale",
                     KVXINFO_PROGRAM,
                     {{"a.kvx", kvx}},
                     {"a.kvx"},
                     a_report + valid,
                     0,
                     {},
                     nullptr,
                     test::no_file_size_limit,
                     {"C.UTF-8", std::nullopt, true}},
        program_case{"InfoShiftJisByTheVariableUnderAUtf8Locale",
                     KVXINFO_PROGRAM,
                     {{"a.kvx", kvx}},
                     {"a.kvx"},
                     a_report + valid,
                     0,
                     {},
                     nullptr,
                     test::no_file_size_limit,
                     {"C.UTF-8", "shift_jis", false}},
        program_case{"InfoSaysOnceThatAValueIsUnknown",
                     KVXINFO_PROGRAM,
                     {{"a.kvx", kvx}},
                     {"a.kvx", "a.kvx"},
                     a_report + valid + a_report + valid,
                     0,
                     {},
                     nullptr,
                     test::no_file_size_limit,
                     {"C.UTF-8", "UTF_8", true, unknown_encoding}},
        program_case{"WaveInUtf8ByTheVariable",
                     KVX2WAV_PROGRAM,
                     {},
                     {"none.kvx"},
                     u8"ファイル[none.kvx]が見つかりません。\n",
                     1,
                     {},
                     nullptr,
                     test::no_file_size_limit,
                     {"C", "UTF-8", true}},
        program_case{"WaveSaysOnceThatAValueIsUnknown",
                     KVX2WAV_PROGRAM,
                     {},
                     {},
                     kvx2wav_usage,
                     3,
                     {},
                     nullptr,
                     test::no_file_size_limit,
                     {"C", "UTF_8", false, unknown_encoding}},
        program_case{"WaveWithoutArguments", KVX2WAV_PROGRAM, {}, {}, kvx2wav_usage, 3, {}},
        program_case{"WaveBesideTheKvxFile",
                     KVX2WAV_PROGRAM,
                     {{"a.kvx", kvx}, {"a.wav", old}},
                     {"a.kvx"},
                     u8"Complete.\n",
                     0,
                     {{"a.kvx.wav", wave}, {"a.wav", old}, {"a.kvx", kvx}}},
        program_case{"WaveNamedReplacesAFile",
                     KVX2WAV_PROGRAM,
                     {{"a.kvx", kvx}, {"a.wav", old}},
                     {"a.kvx", "a.wav"},
                     u8"Complete.\n",
                     0,
                     {{"a.wav", wave}}},
        program_case{"WaveDefaultNameTaken",
                     KVX2WAV_PROGRAM,
                     {{"a.kvx", kvx}, {"a.kvx.wav", old}},
                     {"a.kvx"},
                     u8"ファイル[a.kvx.wav]はすでにあります。\n",
                     1,
                     {{"a.kvx.wav", old}}},
        program_case{"WaveNamedAsItsInput",
                     KVX2WAV_PROGRAM,
                     {{"a.kvx", kvx}},
                     {"a.kvx", "./a.kvx"},
                     u8"ファイル[./a.kvx]が開けません。\n",
                     1,
                     {{"a.kvx", kvx}}},
        program_case{"WaveFromAnInvalidFile",
                     KVX2WAV_PROGRAM,
                     {{"a.kvx", broken}},
                     {"a.kvx"},
                     u8"ファイル[a.kvx]はkvxファイルとして正しくありません。\n"
                     u8"  エラー: オフセット20(14H): 5FHのはずが00Hです。\n",
                     2,
                     {{"a.kvx.wav", std::nullopt}}},
        program_case{"WaveFromAMissingFile",
                     KVX2WAV_PROGRAM,
                     {},
                     {"none.kvx"},
                     u8"ファイル[none.kvx]が見つかりません。\n",
                     1,
                     {{"none.kvx.wav", std::nullopt}}},
        program_case{"WaveOverAFileSizeLimit",
                     KVX2WAV_PROGRAM,
                     {{"a.kvx", kvx}},
                     {"a.kvx"},
                     u8"ファイル[a.kvx.wav]に書き込めません。\n",
                     1,
                     {{"a.kvx.wav", std::nullopt}},
                     nullptr,
                     100},
        // Windows: a share mode, and names beyond ASCII (see the table of RONDO's runs).
        program_case{
            "WaveNamedButHeldOpenAgainstWriting",
            KVX2WAV_PROGRAM,
            {{"a.kvx", kvx}, {"a.wav", old}},
            {"a.kvx", "a.wav"},
            u8"ファイル[a.wav]が開けません。\n",
            1,
            {{"a.wav", old}},
            [](const std::filesystem::path& dir) { test::hold_denying_writes(dir / "a.wav"); }},
        program_case{"WaveFromAKatakanaName",
                     KVX2WAV_PROGRAM,
                     {{test::utf8(u8"ピアノ.kvx"), kvx}},
                     {test::utf8(u8"ピアノ.kvx")},
                     u8"Complete.\n",
                     0,
                     {{test::utf8(u8"ピアノ.kvx.wav"), wave}}},
        program_case{
            "InfoOnAKatakanaName",
            KVXINFO_PROGRAM,
            {{test::utf8(u8"ピアノ.kvx"), kvx}},
            {test::utf8(u8"ピアノ.kvx")},
            u8"ファイル[ピアノ.kvx]\n  サンプル幅: 8ビット\n  周波数コード: 4 (11025Hz)\n"
            u8"  サンプル数: 3\n  ループ: あり (ループアドレス:2H)\n  データ長: 3バイト\n"
            u8"  正常なkvxファイルです。\n",
            0,
            {},
            [](const std::filesystem::path&) { test::need(test::missing::code_page_932_names); }}),
    test::case_name());

}  // namespace
}  // namespace rondo
