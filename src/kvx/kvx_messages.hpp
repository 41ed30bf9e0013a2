#pragma once

#include "util/message_text.hpp"

// The texts with which the programs describe a kvx file.
namespace rondo::kvx_messages {

inline constexpr auto error_prefix = message(u8"  エラー: ", "  error: ");
inline constexpr auto offset_prefix = message(u8"オフセット", "offset ");
inline constexpr auto should_be = message(u8"のはずが", " expected, found ");
inline constexpr auto is_instead = message(u8"です。", ".");
inline constexpr auto or_else = message(u8"または", " or ");
inline constexpr auto width_expected = message(u8"50H(P)または57H(W)", "50H(P) or 57H(W)");
inline constexpr auto rate_code_expected =
    message(u8"周波数コードは00Hから0AH", "a rate code from 00H to 0AH");
inline constexpr auto loop_mode_expected =
    message(u8"ループモードはFFHまたは01H", "a loop mode of FFH or 01H");
inline constexpr auto file_only = message(u8"ファイルが", "the file has only ");
inline constexpr auto header_too_short =
    counted(u8"バイトしかありません(ヘッダーは256バイト)。", " byte (the header is 256 bytes).",
            " bytes (the header is 256 bytes).");
inline constexpr auto body_length = message(u8"データ長", "the body of ");
inline constexpr auto body_disagrees =
    counted(u8"バイトがヘッダーのサンプル数に合いません(",
            " byte does not agree with the sample count of the header (",
            " bytes does not agree with the sample count of the header (");
// Behind the one or two lengths expected: the word agrees with the number nearest it.
inline constexpr auto body_should_be =
    counted(u8"バイトのはず)。", " byte expected).", " bytes expected).");
inline constexpr auto body_too_long =
    message(u8"バイトは32ビットの上限4294967295バイトを越えています。",
            " bytes is over the 32-bit limit of 4294967295 bytes.");
// What keeps RONDO from a WAVE file, part by part: "fmtの前にJUNKチャンク、2チャンネル".
inline constexpr auto found_separator = message(u8"、", ", ");
inline constexpr auto found_chunk_ahead_prefix = message(u8"fmtの前に", "a ");
inline constexpr auto found_chunk_ahead_suffix = message(u8"チャンク", " chunk before fmt");
inline constexpr auto found_not_pcm = message(u8"リニアPCMではない", "not PCM");
inline constexpr auto found_extensible_pcm = message(u8"拡張形式のリニアPCM", "extensible PCM");
inline constexpr auto found_extensible_float =
    message(u8"拡張形式の浮動小数点", "extensible float");
inline constexpr auto found_mono = message(u8"モノラル", "mono");
inline constexpr auto found_channels = message(u8"チャンネル", " channels");
inline constexpr auto found_bits = message(u8"ビット", "-bit");
inline constexpr auto found_hertz = message(u8"Hz", " Hz");
inline constexpr auto not_valid =
    message(u8"]はkvxファイルとして正しくありません。\n", "] is not a valid kvx file.\n");

// The loop address of a kvx file goes between these two, in lower-case hexadecimal: RONDO
// announces the loop it writes so, and kvxinfo the loop it reads.
inline constexpr auto loop_address_prefix = message(u8"ループアドレス:", "loop address: ");
inline constexpr auto loop_address_suffix = message(u8"H\n", "H\n");

}  // namespace rondo::kvx_messages
