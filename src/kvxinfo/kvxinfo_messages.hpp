#pragma once

#include "util/message_text.hpp"

namespace rondo::kvxinfo_messages {

inline constexpr auto usage = message(
    u8"usage: kvxinfo [--json | --brief] kvx_file...\n"
    u8"       --json をつけると1ファイル1行のJSONで出力します。\n"
    u8"       --brief をつけると1ファイル1行の表で出力します。\n",
    "usage: kvxinfo [--json | --brief] kvx_file...\n"
    "       --json prints one line of JSON per file.\n"
    "       --brief prints one line of a table per file.\n");
// Behind "ファイル[" and the name, for each cause that keeps a file from being read; a file that
// is not there has RONDO's own "]が見つかりません。".
inline constexpr auto not_regular =
    message(u8"]は通常のファイルではありません。\n", "] is not a regular file.\n");
inline constexpr auto no_permission =
    message(u8"]を読む権限がありません。\n", "] may not be read (no permission).\n");
inline constexpr auto read_failed = message(u8"]が読めません。\n", "] cannot be read.\n");
// Behind "ファイル[" and the name, before the text that names a WAVE file.
inline constexpr auto name_is = message(u8"]は", "] is ");
inline constexpr auto width = message(u8"  サンプル幅: ", "  sample width: ");
inline constexpr auto bits_unit = message(u8"ビット\n", " bits\n");
inline constexpr auto unknown = message(u8"不明", "unknown");
inline constexpr auto rate_code = message(u8"  周波数コード: ", "  rate code: ");
inline constexpr auto sample_count = message(u8"  サンプル数: ", "  samples: ");
inline constexpr auto loop = message(u8"  ループ: ", "  loop: ");
// Followed by RONDO's own "ループアドレス:" and the address.
inline constexpr auto loop_present = message(u8"あり (", "on (");
inline constexpr auto loop_absent = message(u8"なし\n", "off\n");
inline constexpr auto body_length = message(u8"  データ長: ", "  body length: ");
inline constexpr auto bytes_unit = message(u8"バイト\n", " bytes\n");
inline constexpr auto valid = message(u8"  正常なkvxファイルです。\n", "  a valid kvx file.\n");
inline constexpr auto not_valid =
    message(u8"  kvxファイルとして正しくありません。\n", "  not a valid kvx file.\n");
// The last line of --brief: the number of valid files and the bytes they take.
inline constexpr auto brief_total = message(u8"全", "total: ");
inline constexpr auto brief_files = message(u8"ファイル、", " files, ");
inline constexpr auto brief_bytes = message(u8"バイト\n", " bytes\n");

}  // namespace rondo::kvxinfo_messages
