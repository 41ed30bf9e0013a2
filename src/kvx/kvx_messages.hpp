#pragma once

#include "util/message_text.hpp"

// The texts with which the programs describe a kvx file.
namespace rondo::kvx_messages {

inline constexpr auto error_prefix = message(u8"  エラー: ");
inline constexpr auto offset_prefix = message(u8"オフセット");
inline constexpr auto should_be = message(u8"のはずが");
inline constexpr auto is_instead = message(u8"です。");
inline constexpr auto or_else = message(u8"または");
inline constexpr auto width_expected = message(u8"50H(P)または57H(W)");
inline constexpr auto rate_code_expected = message(u8"周波数コードは00Hから0AH");
inline constexpr auto loop_mode_expected = message(u8"ループモードはFFHまたは01H");
inline constexpr auto file_only = message(u8"ファイルが");
inline constexpr auto header_too_short = message(u8"バイトしかありません(ヘッダーは256バイト)。");
inline constexpr auto body_length = message(u8"データ長");
inline constexpr auto body_disagrees = message(u8"バイトがヘッダーのサンプル数に合いません(");
inline constexpr auto body_should_be = message(u8"バイトのはず)。");
inline constexpr auto body_too_long =
    message(u8"バイトは32ビットの上限4294967295バイトを越えています。");
inline constexpr auto wave_file = message(u8"WAVEファイルです。kvxファイルにはRONDOで変換します。");
// A WAVE file RONDO refuses: what it found goes between the two.
inline constexpr auto wave_for_kvxprep_open = message(u8"WAVEファイルです(");
inline constexpr auto wave_for_kvxprep_close = message(u8")。kvxファイルにはkvxprepで変換します。");
inline constexpr auto wave_without_format =
    message(u8"WAVEファイルですが、fmt チャンクが見つかりません。");
// Behind the name of another sound format: "FLACファイルです。…".
inline constexpr auto sound_file = message(u8"ファイルです。kvxファイルにはkvxprepで変換します。");
// What keeps RONDO from a WAVE file, part by part: "fmtの前にJUNKチャンク、2チャンネル".
inline constexpr auto found_separator = message(u8"、");
inline constexpr auto found_chunk_ahead_prefix = message(u8"fmtの前に");
inline constexpr auto found_chunk_ahead_suffix = message(u8"チャンク");
inline constexpr auto found_not_pcm = message(u8"リニアPCMではない");
inline constexpr auto found_channels = message(u8"チャンネル");
inline constexpr auto found_bits = message(u8"ビット");
inline constexpr auto found_hertz = message(u8"Hz");
inline constexpr auto not_valid = message(u8"]はkvxファイルとして正しくありません。\n");

// The loop address of a kvx file goes between these two, in lower-case hexadecimal: RONDO
// announces the loop it writes so, and kvxinfo the loop it reads.
inline constexpr auto loop_address_prefix = message(u8"ループアドレス:");
inline constexpr auto loop_address_suffix = message(u8"H\n");

}  // namespace rondo::kvx_messages
