#pragma once

#include "util/sjis.hpp"

// The texts with which kvxinfo and kvx2wav describe a kvx file, in the encoding of RONDO's
// own messages.
namespace rondo::kvx_messages {

inline constexpr auto error_prefix = to_sjis(u8"  エラー: ");
inline constexpr auto offset_prefix = to_sjis(u8"オフセット");
inline constexpr auto should_be = to_sjis(u8"のはずが");
inline constexpr auto is_instead = to_sjis(u8"です。");
inline constexpr auto or_else = to_sjis(u8"または");
inline constexpr auto width_expected = to_sjis(u8"50H(P)または57H(W)");
inline constexpr auto rate_code_expected = to_sjis(u8"周波数コードは00Hから0AH");
inline constexpr auto loop_mode_expected = to_sjis(u8"ループモードはFFHまたは01H");
inline constexpr auto file_only = to_sjis(u8"ファイルが");
inline constexpr auto header_too_short = to_sjis(u8"バイトしかありません(ヘッダーは256バイト)。");
inline constexpr auto body_length = to_sjis(u8"データ長");
inline constexpr auto body_disagrees = to_sjis(u8"バイトがヘッダーのサンプル数に合いません(");
inline constexpr auto body_should_be = to_sjis(u8"バイトのはず)。");
inline constexpr auto body_too_long =
    to_sjis(u8"バイトは32ビットの上限4294967295バイトを越えています。");
inline constexpr auto not_valid = to_sjis(u8"]はkvxファイルとして正しくありません。\n");

}  // namespace rondo::kvx_messages
