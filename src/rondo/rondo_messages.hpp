#pragma once

#include "text/message_text.hpp"
#include "text/sentence.hpp"

// The texts that only RONDO prints.
namespace rondo::rondo_messages {

inline constexpr auto banner_title =
    message(u8"RONDO -- wav -> kvx Converter ", "RONDO -- wav -> kvx Converter ");

inline constexpr auto not_wave = message(u8"WAVEフォーマットのファイルではありません。\n",
                                         "The file is not in the WAVE format.\n");
inline constexpr auto no_fmt_chunk =
    message(u8"fmt チャンクが見つかりません。\n", "No fmt chunk found.\n");
inline constexpr auto usage = message(
    u8"usage: RONDO wave_file [loop_address]\n"
    u8"       loop_address の先頭に0xをつけると16進数で指定できます。\n"
    u8"       小数部には対応していません。\n",
    "usage: RONDO wave_file [loop_address]\n"
    "       A loop_address starting with 0x is hexadecimal.\n"
    "       Fractions are not supported.\n");
// RONDO --help: behind the usage, one line per form of the loop address.
inline constexpr auto loop_forms = message(
    u8"       10進数: 100\n"
    u8"       16進数: 0x1F00 (先頭に0xまたは0X)\n"
    u8"        8進数: 010 (先頭に0)\n",
    "       decimal:     100\n"
    "       hexadecimal: 0x1F00 (starting with 0x or 0X)\n"
    "       octal:       010 (starting with 0)\n");
// A format RONDO refuses, and why: one of the three texts below.
inline constexpr auto unsupported_format =
    sentence(u8"対応していないフォーマットです：{reason}", "Unsupported format: {reason}");
inline constexpr auto not_linear_pcm = message(u8"リニア(無圧縮)PCMのみ対応です。\n",
                                               "only linear (uncompressed) PCM is supported.\n");
inline constexpr auto not_mono =
    message(u8"モノラルのデータのみ対応です。\n", "only mono data is supported.\n");
inline constexpr auto unsupported_width = message(u8"8ビットまたは16ビットのみ対応です。\n",
                                                  "only 8-bit or 16-bit samples are supported.\n");
inline constexpr auto unsupported_rate =
    message(u8"対応していない周波数です。\n", "Unsupported sample rate.\n");
inline constexpr auto no_data_chunk =
    message(u8"dataチャンクが見つかりません。\n", "No data chunk found.\n");
inline constexpr auto name_too_long =
    message(u8"ファイル名が長すぎます。\n", "The file name is too long.\n");

// Hints on a terminal's standard error. After a refusal that kvxprep may get past: what was
// found and the command, its name as the shell reads it back.
inline constexpr auto hint_refusal =
    sentence(u8"見つけたもの: {found}。kvxprepで変換できます: kvxprep {name}\n",
             "Found in the file: {found}. kvxprep may convert it: kvxprep {name}\n");
// After a loop address at or past the last sample.
inline constexpr auto hint_loop_past_end =
    sentence(u8"ループアドレス{address}はサンプル数{count}以上です。\n",
             "The loop address {address} is at or past the sample count {count}.\n");

inline constexpr auto smpl_invalid = message(u8"smplチャンクが不正なためループしません。\n",
                                             "The smpl chunk is invalid, so there is no loop.\n");
// The loop address RONDO writes, in lower-case hexadecimal.
inline constexpr auto loop_address =
    sentence(u8"ループアドレス:{address}H\n", "loop address: {address}H\n");

}  // namespace rondo::rondo_messages
