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

}  // namespace rondo::bank_listing_messages
