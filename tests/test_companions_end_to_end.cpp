// Runs the built kvxinfo and kvx2wav the way a user does: standard output, standard error, the
// exit status and the files left behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "kvx/header.hpp"
#include "support/case_table.hpp"
#include "support/companion_files.hpp"
#include "support/kvx_bytes.hpp"
#include "support/program_runs.hpp"
#include "support/run_program.hpp"
#include "support/sjis_oracle.hpp"
#include "support/temp_dir.hpp"

namespace rondo {
namespace {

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
                     100}),
    test::case_name());

}  // namespace
}  // namespace rondo
