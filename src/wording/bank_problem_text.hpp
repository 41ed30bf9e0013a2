#pragma once

#include <string>
#include <string_view>

#include "bank/soundfont_reader.hpp"
#include "text/message_text.hpp"
#include "text/sentence.hpp"

// The texts with which a SoundFont bank's problems are told: each a whole sentence around the
// ids, numbers and names it concerns.
namespace rondo::bank_messages {

// A bank that cannot be read, and what is wrong with it.
inline constexpr auto broken_bank =
    sentence(u8"ファイル[{file}]: {problem}\n", "File [{file}]: {problem}\n");

inline constexpr auto not_soundfont =
    message(u8"SoundFontのバンクではありません。", "not a SoundFont bank.");
// A chunk by its id, where it starts and ends, and the end it passes.
inline constexpr auto past_end_of_file = sentence(
    u8"{id}チャンク({at}バイト目)は{end}バイト目で終わり、ファイルの終わり{limit}バイト目を越えて"
    u8"います。",
    "the {id} chunk at byte {at} ends at byte {end}, past the end of the file at byte {limit}.");
inline constexpr auto past_parent = sentence(
    u8"{id}チャンク({at}バイト目)は{end}バイト目で終わり、それを収めるチャンクの終わり{limit}"
    u8"バイト目を越えています。",
    "the {id} chunk at byte {at} ends at byte {end}, past the end of the chunk holding it at "
    "byte {limit}.");
inline constexpr auto partial_records =
    sentence(u8"{id}の表の長さ{length}バイトは{record}バイトのレコードで割り切れません。",
             "the {id} table of {length} bytes is not a whole number of {record}-byte records.");
inline constexpr auto missing_chunk =
    sentence(u8"{id}チャンクがありません。", "the {id} chunk is missing.");
inline constexpr auto missing_terminal =
    sentence(u8"{id}の表にはレコードがありません(終端のレコードもありません)。",
             "the {id} table is empty, without even its terminal record.");
inline constexpr auto index_outside_table =
    sentence(u8"{id}の表のレコード{record}が指す{index}番は表の外です(表は{records}個)。",
             "the {id} table: record {record} points at {index}, outside its table of {records} "
             "records.");
inline constexpr auto low_bytes_size = sentence(
    u8"sm24チャンクの{length}バイトはsmplの{frames}フレームに合わないので、16ビットで"
    u8"読みます。",
    "the sm24 chunk of {length} bytes does not match the {frames} frames of smpl; the "
    "samples are read as 16-bit.");
// A sample by its record and its name, and what is done about it.
inline constexpr auto rom_sample =
    sentence(u8"サンプル{record}[{name}]はROMのサンプルなので省きます。",
             "sample {record} [{name}] is a ROM sample and is skipped.");
inline constexpr auto empty_sample =
    sentence(u8"サンプル{record}[{name}]にはフレームがないので省きます。",
             "sample {record} [{name}] has no frames and is skipped.");
inline constexpr auto sample_outside_data = sentence(
    u8"サンプル{record}[{name}]({first}から{last})はサンプルデータ(長さ{length})の外にあるので"
    u8"省きます。",
    "sample {record} [{name}] ({first} to {last}) lies outside the sample data ({length} long) "
    "and is skipped.");
inline constexpr auto zone_outside_data = sentence(
    u8"サンプル{record}[{name}]を{first}から{last}で鳴らす指定はサンプルデータ(長さ{length})の外"
    u8"にあるので、その指定は省きます。",
    "sample {record} [{name}]: a zone plays it from {first} to {last}, outside the sample data "
    "({length} long); that zone is skipped.");
inline constexpr auto loop_outside_sample = sentence(
    u8"サンプル{record}[{name}]のループ{first}から{last}はサンプル(長さ{length})の外にあるので、"
    u8"ループなしで鳴らします。",
    "sample {record} [{name}]: its loop from {first} to {last} lies outside the sample ({length} "
    "long); it is played without the loop.");
// A Vorbis sample's length is known only once it is decoded.
inline constexpr auto loop_outside_unknown = sentence(
    u8"サンプル{record}[{name}]のループ{first}から{last}はサンプルの外にあるので、ループなしで"
    u8"鳴らします。",
    "sample {record} [{name}]: its loop from {first} to {last} lies outside the sample; it is "
    "played without the loop.");
inline constexpr auto unterminated_name =
    sentence(u8"サンプル{record}[{name}]の名前は20バイトあり、終わりの0がありません。",
             "sample {record} [{name}]: its name fills 20 bytes without a terminating zero.");
inline constexpr auto vorbis_end_offset = sentence(
    u8"サンプル{record}[{name}]の終わりを指定が{frames}フレーム動かしますが、Vorbisのサンプルでは"
    u8"デコードしないと分からないので、最後まで鳴らします。",
    "sample {record} [{name}]: a zone moves the end of this Vorbis sample by {frames} frames, "
    "which cannot be placed without decoding it; it is played to its end.");

}  // namespace rondo::bank_messages

namespace rondo {

// One sentence, in the message encoding, that says what a bank has wrong and what is done
// about it; without the bank's name, which the caller puts before it.
std::string describe_soundfont_problem(const soundfont_problem& problem);

// Ends the reading of a bank that cannot be listed: status 1, with the bank's name and the
// sentence on a line. The reporter that callers give read_soundfont.
[[noreturn]] void report_broken_soundfont(std::string_view bank, const soundfont_problem& problem);

}  // namespace rondo
