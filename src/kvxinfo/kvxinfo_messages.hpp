#pragma once

#include <string_view>

#include "util/encoding.hpp"
#include "util/message_text.hpp"

namespace rondo::kvxinfo_messages {

inline constexpr auto usage = message(
    u8"usage: kvxinfo [--json | --brief] [-R] [--plot FILE.svg | --plot DIR/] kvx_file|folder...\n"
    u8"       --json をつけると1ファイル1行のJSONで出力します。\n"
    u8"       --brief をつけると1ファイル1行の表で出力します。\n"
    u8"       --plot をつけると波形とループのつなぎ目をSVGの絵に書き出します。\n"
    u8"       ファイルが複数のときは DIR/ に、それぞれの名前に .svg をつけて書き出します。\n"
    u8"       フォルダーはその中の .kvx ファイルを表します。\n"
    u8"       -R (--recursive) をつけるとフォルダーの中のフォルダーにも入ります。\n",
    "usage: kvxinfo [--json | --brief] [-R] [--plot FILE.svg | --plot DIR/] kvx_file|folder...\n"
    "       --json prints one line of JSON per file.\n"
    "       --brief prints one line of a table per file.\n"
    "       --plot draws the wave and the seam of the loop as an SVG picture.\n"
    "       For several files, into DIR/, each named with .svg added.\n"
    "       A folder stands for the .kvx files in it.\n"
    "       -R (--recursive) enters the folders in folders too.\n");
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
// The seam of a looped file's loop, in dB with one decimal, or undefined.
inline constexpr auto seam = message(u8"  ループのつなぎ目: ", "  loop seam: ");
// An undefined seam is a dash, U+2014; Shift_JIS has it as 815C, which the C library and
// Windows read as U+2015, so it stands outside the table.
inline constexpr std::string_view seam_undefined_utf8 = "\xE2\x80\x94";
inline constexpr std::string_view seam_undefined_sjis = "\x81\x5C";
inline std::string_view seam_undefined(encoding in) {
  return in == encoding::utf8 ? seam_undefined_utf8 : seam_undefined_sjis;
}
inline constexpr auto decibels = message(u8" dB", " dB");
inline constexpr auto loop_past_end =
    message(u8"  警告: ループアドレスがサンプル数以上です。\n",
            "  warning: the loop address is at or past the sample count.\n");
// The picture's title, after the file's name: rate, width, length and seam.
inline constexpr auto picture_seconds = message(u8"秒", " s");
inline constexpr auto picture_seam = message(u8"つなぎ目 ", "seam ");
inline constexpr auto body_length = message(u8"  データ長: ", "  body length: ");
inline constexpr auto bytes_unit = message(u8"バイト\n", " bytes\n");
inline constexpr auto valid = message(u8"  正常なkvxファイルです。\n", "  a valid kvx file.\n");
inline constexpr auto not_valid =
    message(u8"  kvxファイルとして正しくありません。\n", "  not a valid kvx file.\n");
// A second file of the run whose picture would take the name of an earlier one's, around the
// picture's name and the earlier file's.
inline constexpr auto same_picture_infix = message(u8"]の絵[", "]: the picture [");
inline constexpr auto same_picture_middle =
    message(u8"]は、先のファイル[", "] has the name of the picture of the earlier file [");
inline constexpr auto same_picture_suffix = message(u8"]の絵と同じ名前です。\n", "].\n");
// Behind "フォルダー[" and the name of a folder of the command line that holds no .kvx file;
// read without -R, the number its subfolders hold.
inline constexpr auto no_kvx_files =
    message(u8"]にkvxファイルがありません。\n", "] holds no kvx files.\n");
inline constexpr auto kvx_below_infix =
    message(u8"]の中のフォルダーにはkvxファイルが", "]: its subfolders hold kvx files (");
inline constexpr auto kvx_below_suffix =
    message(u8"個あります。-R (--recursive) をつけると表示します。\n",
            " in all); -R (--recursive) shows them.\n");
// The last line of --brief: the number of valid files and the bytes they take.
inline constexpr auto brief_total = message(u8"全", "total: ");
inline constexpr auto brief_files = message(u8"ファイル、", " files, ");
inline constexpr auto brief_bytes = message(u8"バイト\n", " bytes\n");

}  // namespace rondo::kvxinfo_messages
