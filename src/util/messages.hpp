#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "util/message_text.hpp"
#include "util/name_text.hpp"

// Every text the programs print, in Shift_JIS and in UTF-8.
namespace rondo::messages {

inline constexpr auto banner_title = message(u8"RONDO -- wav -> kvx Converter ");
// The banner ends in an empty line behind the notice.
inline constexpr auto banner_notice = message(u8"Copyright (C) 2026 the RONDO developers\n");

inline constexpr auto premature_end = message(u8"エラーです\n");
inline constexpr auto not_wave = message(u8"WAVEフォーマットのファイルではありません。\n");
inline constexpr auto no_fmt_chunk = message(u8"fmt チャンクが見つかりません。\n");
inline constexpr auto usage = message(
    u8"usage: RONDO wave_file [loop_address]\n"
    u8"       loop_address の先頭に0xをつけると16進数で指定できます。\n"
    u8"       小数部には対応していません。\n");
// RONDO --help: behind the usage, one line per form of the loop address.
inline constexpr auto loop_forms = message(
    u8"       10進数: 100\n"
    u8"       16進数: 0x1F00 (先頭に0xまたは0X)\n"
    u8"        8進数: 010 (先頭に0)\n");
inline constexpr auto unsupported_format = message(u8"対応していないフォーマットです：");
inline constexpr auto not_linear_pcm = message(u8"リニア(無圧縮)PCMのみ対応です。\n");
inline constexpr auto not_mono = message(u8"モノラルのデータのみ対応です。\n");
inline constexpr auto unsupported_width = message(u8"8ビットまたは16ビットのみ対応です。\n");
inline constexpr auto unsupported_rate = message(u8"対応していない周波数です。\n");
inline constexpr auto no_data_chunk = message(u8"dataチャンクが見つかりません。\n");
inline constexpr auto data_too_large = message(u8"データサイズが32KBを越えています。\n");
inline constexpr auto name_too_long = message(u8"ファイル名が長すぎます。\n");

// File messages enclose the file name: "ファイル[" name "]…".
inline constexpr auto file_prefix = message(u8"ファイル[");
inline constexpr auto input_not_found = message(u8"]が見つかりません。\n");
inline constexpr auto output_not_opened = message(u8"]が開けません。\n");
inline constexpr auto output_not_written = message(u8"]に書き込めません。\n");
inline constexpr auto output_exists = message(u8"]はすでにあります。\n");

// kvxinfo, kvx2wav and kvxprep: the options every one of them takes, for their --help.
inline constexpr auto common_options =
    message(u8"       --help で使い方を、--version で版を表示します。\n");
// Around the value of RONDO_ENCODING when it names no encoding.
inline constexpr auto encoding_unknown_prefix = message(u8"環境変数RONDO_ENCODINGの値[");
inline constexpr auto encoding_unknown_suffix =
    message(u8"]は使えません(SHIFT_JISかUTF-8のみ)。ロケールの文字コードで表示します。\n");

inline constexpr auto smpl_invalid = message(u8"smplチャンクが不正なためループしません。\n");
// The loop address goes between these two, in lower-case hexadecimal.
inline constexpr auto loop_address_prefix = message(u8"ループアドレス:");
inline constexpr auto loop_address_suffix = message(u8"H\n");
inline constexpr auto complete = message(u8"Complete.\n");

}  // namespace rondo::messages

namespace rondo {

// "ファイル[" name suffix: the name goes in as the messages show names.
inline std::string file_text(std::string_view name, std::string_view suffix) {
  std::string text(messages::file_prefix.view());
  return text.append(displayed_name(name)).append(suffix);
}

// Messages are informative: a console that cannot be written to does not stop a conversion.
inline void print(std::FILE* console, std::string_view bytes) {
  static_cast<void>(std::fwrite(bytes.data(), 1, bytes.size(), console));
}

}  // namespace rondo
