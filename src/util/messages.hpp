#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "util/sjis.hpp"

// Every text the program prints, as the Shift_JIS bytes that reach standard output.
namespace rondo::messages {

inline constexpr std::string_view program_version = "Ver.1.0.0";
inline constexpr auto banner_title = to_sjis(u8"RONDO -- wav -> kvx Converter ");
inline constexpr auto banner_notice = to_sjis(u8"Copyright (C) 2026 the RONDO developers\n\n");

inline constexpr auto premature_end = to_sjis(u8"エラーです\n");
inline constexpr auto not_wave = to_sjis(u8"WAVEフォーマットのファイルではありません。\n");
inline constexpr auto no_fmt_chunk = to_sjis(u8"fmt チャンクが見つかりません。\n");
inline constexpr auto usage = to_sjis(
    u8"usage: RONDO wave_file [loop_address]\n"
    u8"       loop_address の先頭に0xをつけると16進数で指定できます。\n"
    u8"       小数部には対応していません。\n");
inline constexpr auto unsupported_format = to_sjis(u8"対応していないフォーマットです：");
inline constexpr auto not_linear_pcm = to_sjis(u8"リニア(無圧縮)PCMのみ対応です。\n");
inline constexpr auto not_mono = to_sjis(u8"モノラルのデータのみ対応です。\n");
inline constexpr auto unsupported_width = to_sjis(u8"8ビットまたは16ビットのみ対応です。\n");
inline constexpr auto unsupported_rate = to_sjis(u8"対応していない周波数です。\n");
inline constexpr auto no_data_chunk = to_sjis(u8"dataチャンクが見つかりません。\n");
inline constexpr auto data_too_large = to_sjis(u8"データサイズが32KBを越えています。\n");
inline constexpr auto name_too_long = to_sjis(u8"ファイル名が長すぎます。\n");

// File messages enclose the file name: "ファイル[" name "]…".
inline constexpr auto file_prefix = to_sjis(u8"ファイル[");
inline constexpr auto input_not_found = to_sjis(u8"]が見つかりません。\n");
inline constexpr auto output_not_opened = to_sjis(u8"]が開けません。\n");
inline constexpr auto output_not_written = to_sjis(u8"]に書き込めません。\n");
inline constexpr auto output_exists = to_sjis(u8"]はすでにあります。\n");

inline constexpr auto smpl_invalid = to_sjis(u8"smplチャンクが不正なためループしません。\n");
// The loop address goes between these two, in lower-case hexadecimal.
inline constexpr auto loop_address_prefix = to_sjis(u8"ループアドレス:");
inline constexpr auto loop_address_suffix = to_sjis(u8"H\n");
inline constexpr auto complete = to_sjis(u8"Complete.\n");

}  // namespace rondo::messages

namespace rondo {

// "ファイル[" name suffix: the name goes in as it stands, never interpreted.
inline std::string file_text(std::string_view name, std::string_view suffix) {
  std::string text(messages::file_prefix.view());
  return text.append(name).append(suffix);
}

// Messages are informative: a console that cannot be written to does not stop a conversion.
inline void print(std::FILE* console, std::string_view bytes) {
  static_cast<void>(std::fwrite(bytes.data(), 1, bytes.size(), console));
}

}  // namespace rondo
