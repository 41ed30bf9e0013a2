#pragma once

#include "util/sjis.hpp"

namespace rondo::kvxinfo_messages {

inline constexpr auto usage = to_sjis(
    u8"usage: kvxinfo [--json] kvx_file...\n"
    u8"       --json をつけると1ファイル1行のJSONで出力します。\n");
inline constexpr auto width = to_sjis(u8"  サンプル幅: ");
inline constexpr auto bits_unit = to_sjis(u8"ビット\n");
inline constexpr auto unknown = to_sjis(u8"不明");
inline constexpr auto rate_code = to_sjis(u8"  周波数コード: ");
inline constexpr auto sample_count = to_sjis(u8"  サンプル数: ");
inline constexpr auto loop = to_sjis(u8"  ループ: ");
// Followed by RONDO's own "ループアドレス:" and the address.
inline constexpr auto loop_present = to_sjis(u8"あり (");
inline constexpr auto loop_absent = to_sjis(u8"なし\n");
inline constexpr auto body_length = to_sjis(u8"  データ長: ");
inline constexpr auto bytes_unit = to_sjis(u8"バイト\n");
inline constexpr auto valid = to_sjis(u8"  正常なkvxファイルです。\n");
inline constexpr auto not_valid = to_sjis(u8"  kvxファイルとして正しくありません。\n");

}  // namespace rondo::kvxinfo_messages
