#pragma once

#include "text/message_text.hpp"
#include "text/sentence.hpp"

// The texts of kvxinfo's listing of a sample bank: what the bank is, a line for each sample it
// plays, and the lines of what its reader left out.
namespace rondo::bank_listing_messages {

// What the bank is, behind "ファイル[B.sf2]は": "SoundFont 2のバンクです。…"; in English the
// format in brackets, so that no article depends on its name.
inline constexpr auto bank_file =
    sentence(u8"{format}のバンクです。サンプルはkvxprepでkvxファイルに変換します。",
             "a sample bank ({format}), not kvx; kvxprep converts its samples to kvx files.");

// One sample as it is played, with its places filled by the texts below.
inline constexpr auto sample_line =
    sentence(u8"  サンプル{number}[{name}]: {rate}、{frames}、{loop}、ルートキー{key}、{players}\n",
             "  sample {number} [{name}]: {rate}, {frames}, {loop}, root key {key}, {players}\n");
// The second and later ways of playing one sample, as kvxprep numbers their outputs.
inline constexpr auto variant_number = sentence(u8"{number} ({variant})", "{number} ({variant})");
inline constexpr auto hertz = sentence(u8"{rate}Hz", "{rate} Hz");
// An SFZ region plays a sound file at the rate the file gives.
inline constexpr auto rate_of_file = message(u8"ファイルの周波数", "the file's own rate");
inline constexpr auto frame_count = sentence(u8"{count}{frames}", "{count} {frames}");
inline constexpr auto frames_unit = counted(u8"フレーム", "frame", "frames");
// A region that plays its sound file to the file's end.
inline constexpr auto frames_to_end = message(u8"ファイルの終わりまで", "to the end of the file");
// A Vorbis sample's frames are known once it is decoded, which kvxinfo does not do.
inline constexpr auto frames_of_vorbis =
    message(u8"フレーム数は不明(Vorbis)", "frames unknown (Vorbis)");
// The first and the last frame of the loop, counted from the first frame played.
inline constexpr auto loop_frames = sentence(u8"ループ{first}から{last}", "loop {first} to {last}");
inline constexpr auto no_loop = message(u8"ループなし", "no loop");
inline constexpr auto loop_of_file = message(u8"ファイルのループ", "the file's own loop");
inline constexpr auto no_key = message(u8"なし", "none");
// Between two instruments or two key ranges that play one sample.
inline constexpr auto player_separator = message(u8"、", ", ");
inline constexpr auto instruments = sentence(u8"インストルメント{players}", "played by {players}");
inline constexpr auto no_instrument = message(u8"インストルメントなし", "played by no instrument");
inline constexpr auto keys = sentence(u8"キー{keys}", "keys {keys}");
// What the reader left out or read another way, one a line behind the samples.
inline constexpr auto bank_warning = sentence(u8"  警告: {problem}\n", "  warning: {problem}\n");

// An SFZ problem where it stands: the file the text is in and the line, or the file as a whole.
inline constexpr auto sfz_at_line =
    sentence(u8"ファイル[{file}]の{line}行目: {problem}", "file [{file}], line {line}: {problem}");
inline constexpr auto sfz_in_file =
    sentence(u8"ファイル[{file}]: {problem}", "file [{file}]: {problem}");
inline constexpr auto include_missing = sentence(u8"#includeするファイル[{name}]がありません。",
                                                 "the file [{name}] to #include is missing.");
inline constexpr auto include_cycle =
    sentence(u8"#includeするファイル[{name}]は読んでいる途中のファイルです。",
             "the file [{name}] to #include is one being read already.");
inline constexpr auto include_too_deep =
    sentence(u8"#includeの段数が{depth}を越えるので、ファイル[{name}]は読みません。",
             "the #include of the file [{name}] nests deeper than {depth} files; it is not read.");
inline constexpr auto text_too_large =
    sentence(u8"バンクが{limit} MiBを越えるので、そこまでを読みます。",
             "the bank comes to more than {limit} MiB; it is read up to there.");
inline constexpr auto sample_missing =
    sentence(u8"サンプルのファイル[{name}]が見つからないので、このリージョンは省きます。",
             "the sample file [{name}] is not found; the region is skipped.");
inline constexpr auto unknown_header =
    sentence(u8"ヘッダー[{name}]は分からないので、その指定は使いません。",
             "the header [{name}] is unknown; what it sets is not taken.");
inline constexpr auto malformed_opcode =
    sentence(u8"[{name}]はオペコードとして読めないので使いません。",
             "[{name}] cannot be read as an opcode and is not taken.");
inline constexpr auto malformed_directive =
    sentence(u8"[{name}]は#defineか#includeとして読めないので使いません。",
             "[{name}] cannot be read as a #define or an #include and is not taken.");
inline constexpr auto value_out_of_range =
    sentence(u8"[{name}]は使える値ではないので使いません。",
             "the value of [{name}] is out of range and is not taken.");
inline constexpr auto generator_skipped =
    sentence(u8"[{name}]はサンプルのファイルではないので、このリージョンは省きます。",
             "[{name}] is a built-in generator, not a sample file; the region is skipped.");
inline constexpr auto loop_dropped =
    sentence(u8"ループ({name})が鳴らすフレームの中にないので、ループなしで鳴らします。",
             "the loop ({name}) lies outside the frames played; the region is played without "
             "a loop.");
inline constexpr auto region_without_sample = message(
    u8"このリージョンにはsampleがないので省きます。", "the region names no sample and is skipped.");

}  // namespace rondo::bank_listing_messages
