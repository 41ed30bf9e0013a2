#pragma once

#include <string_view>

#include "text/encoding.hpp"
#include "text/message_text.hpp"
#include "text/sentence.hpp"

namespace rondo::kvxinfo_messages {

inline constexpr auto usage = message(
    u8"usage: kvxinfo [--json | --brief] [-R] [--plot FILE.svg | --plot DIR/] [--html PAGE.html] "
    u8"kvx_file|folder...\n"
    u8"       --json をつけると1ファイル1行のJSONで出力します。\n"
    u8"       --brief をつけると1ファイル1行の表で出力します。\n"
    u8"       --plot をつけると波形とループのつなぎ目をSVGの絵に書き出します。\n"
    u8"       ファイルが複数のときは DIR/ に、それぞれの名前に .svg をつけて書き出します。\n"
    u8"       --html をつけると全部のファイルをブラウザで聞けるページを書き出します。\n"
    u8"       フォルダーはその中の .kvx ファイルを表します。\n"
    u8"       -R (--recursive) をつけるとフォルダーの中のフォルダーにも入ります。\n",
    "usage: kvxinfo [--json | --brief] [-R] [--plot FILE.svg | --plot DIR/] [--html PAGE.html] "
    "kvx_file|folder...\n"
    "       --json prints one line of JSON per file.\n"
    "       --brief prints one line of a table per file.\n"
    "       --plot draws the wave and the seam of the loop as an SVG picture.\n"
    "       For several files, into DIR/, each named with .svg added.\n"
    "       --html writes a page to listen to every file in a browser.\n"
    "       A folder stands for the .kvx files in it.\n"
    "       -R (--recursive) enters the folders in folders too.\n");
// The report of a kvx file, line by line below the line of its name.
inline constexpr auto heading = sentence(u8"ファイル[{file}]\n", "File [{file}]\n");
inline constexpr auto width =
    sentence(u8"  サンプル幅: {bits}ビット\n", "  sample width: {bits} bits\n");
inline constexpr auto rate_code =
    sentence(u8"  周波数コード: {code} ({rate}Hz)\n", "  rate code: {code} ({rate}Hz)\n");
inline constexpr auto rate_code_unknown =
    sentence(u8"  周波数コード: {code} (不明)\n", "  rate code: {code} (unknown)\n");
inline constexpr auto sample_count = sentence(u8"  サンプル数: {count}\n", "  samples: {count}\n");
// The loop address as RONDO announces it: lower-case hexadecimal and H.
inline constexpr auto loop_present = sentence(u8"  ループ: あり (ループアドレス:{address}H)\n",
                                              "  loop: on (loop address: {address}H)\n");
inline constexpr auto loop_absent = message(u8"  ループ: なし\n", "  loop: off\n");
inline constexpr auto loop_unknown = message(u8"  ループ: 不明\n", "  loop: unknown\n");
inline constexpr auto body_length =
    sentence(u8"  データ長: {length}{bytes}\n", "  body length: {length} {bytes}\n");
// A file in another sound format.
inline constexpr auto other_format =
    sentence(u8"ファイル[{file}]は{what}\n", "File [{file}] is {what}\n");
// The seam of a looped file's loop, in dB with one decimal, or undefined.
inline constexpr auto seam = sentence(u8"  ループのつなぎ目: {seam}\n", "  loop seam: {seam}\n");
// An undefined seam is a dash, U+2014, in Japanese; Shift_JIS has it as 815C, which Windows
// reads as U+2015, so it is made here rather than through the table. English texts are ASCII:
// there it is a hyphen.
inline constexpr message_text<4, 2> seam_undefined{.sjis = {.bytes = {'\x81', '\x5C'}, .size = 2},
                                                   .utf8 = {'\xE2', '\x80', '\x94'},
                                                   .english = {'-'}};
inline constexpr auto decibels = sentence(u8"{level} dB", "{level} dB");
// The step at the loop's wrap, after the seam, in dB with one decimal, or undefined.
inline constexpr auto step = sentence(u8"  ループの段差: {step}\n", "  loop step: {step}\n");
inline constexpr auto loop_past_end =
    message(u8"  警告: ループアドレスがサンプル数以上です。\n",
            "  warning: the loop address is at or past the sample count.\n");
// The picture's title, after the file's name: rate, width, length, seam and step; the audition
// page shows the width and the length so too.
inline constexpr auto bits = sentence(u8"{bits}ビット", "{bits} bits");
inline constexpr auto seconds = sentence(u8"{seconds}秒", "{seconds} s");
inline constexpr auto picture_seam = sentence(u8"つなぎ目 {seam}", "seam {seam}");
inline constexpr auto picture_step = sentence(u8"段差 {step}", "step {step}");
// The wrap panel's label, with the level of its top edge, and the unit of its time scale.
inline constexpr auto picture_wrap =
    sentence(u8"つなぎ目 (上端 {level} dBFS)", "wrap (top {level} dBFS)");
inline constexpr auto picture_milliseconds = sentence(u8"{ms}ミリ秒", "{ms} ms");
inline constexpr auto unknown = message(u8"不明", "unknown");
inline constexpr auto valid = message(u8"  正常なkvxファイルです。\n", "  a valid kvx file.\n");
inline constexpr auto not_valid =
    message(u8"  kvxファイルとして正しくありません。\n", "  not a valid kvx file.\n");
// A second file of the run whose picture would take the name of an earlier one's.
inline constexpr auto same_picture =
    sentence(u8"ファイル[{file}]の絵[{picture}]は、先のファイル[{first}]の絵と同じ名前です。\n",
             "File [{file}]: the picture [{picture}] has the name of the picture of the earlier "
             "file [{first}].\n");
// A picture that would be another input of the same run.
inline constexpr auto picture_is_input =
    sentence(u8"ファイル[{file}]の絵[{picture}]は、入力[{input}]と同じファイルです。\n",
             "File [{file}]: the picture [{picture}] is the same file as the input [{input}].\n");
// A folder of the command line that holds no .kvx file; read without -R, the number its
// subfolders hold.
inline constexpr auto no_kvx_files = sentence(u8"フォルダー[{folder}]にkvxファイルがありません。\n",
                                              "Folder [{folder}] holds no kvx files.\n");
inline constexpr auto kvx_below = sentence(
    u8"フォルダー[{folder}]の中のフォルダーにはkvxファイルが{count}個あります。"
    u8"-R (--recursive) をつけると表示します。\n",
    "Folder [{folder}]: its subfolders hold kvx files ({count} in all); -R (--recursive) "
    "shows them.\n");
// The last line of --brief: the number of valid files and the bytes they take.
inline constexpr auto brief_total =
    sentence(u8"全{count}{files}、{bytes}バイト\n", "total: {count} {files}, {bytes} bytes\n");
inline constexpr auto brief_files = counted(u8"ファイル", "file", "files");

}  // namespace rondo::kvxinfo_messages
