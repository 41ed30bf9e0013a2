#pragma once

#include "text/message_text.hpp"
#include "text/sentence.hpp"

// The texts with which a SoundFont bank's problems are told: each a sentence around the ids,
// numbers and names it concerns, which stand in the same order in both languages.
namespace rondo::bank_messages {

// A bank that cannot be read, and what is wrong with it.
inline constexpr auto broken_bank =
    sentence(u8"ファイル[{file}]: {problem}\n", "File [{file}]: {problem}\n");

inline constexpr auto not_soundfont =
    message(u8"SoundFontのバンクではありません。", "not a SoundFont bank.");

inline constexpr auto the_id = message(u8"", "the ");
inline constexpr auto chunk_at = message(u8"チャンク(", " chunk at byte ");
inline constexpr auto chunk_ends = message(u8"バイト目)は", " ends at byte ");
inline constexpr auto past_file =
    message(u8"バイト目で終わり、ファイルの終わり", ", past the end of the file at byte ");
inline constexpr auto past_parent = message(u8"バイト目で終わり、それを収めるチャンクの終わり",
                                            ", past the end of the chunk holding it at byte ");
inline constexpr auto past_close = message(u8"バイト目を越えています。", ".");

inline constexpr auto table_of = message(u8"の表の長さ", " table of ");
inline constexpr auto not_whole = message(u8"バイトは", " bytes is not a whole number of ");
inline constexpr auto record_bytes =
    message(u8"バイトのレコードで割り切れません。", "-byte records.");

inline constexpr auto missing_chunk = message(u8"チャンクがありません。", " chunk is missing.");
inline constexpr auto missing_terminal =
    message(u8"の表にはレコードがありません(終端のレコードもありません)。",
            " table is empty, without even its terminal record.");

inline constexpr auto record_prefix = message(u8"の表のレコード", " table: record ");
inline constexpr auto points_at = message(u8"が指す", " points at ");
inline constexpr auto outside_table = message(u8"番は表の外です(表は", ", outside its table of ");
inline constexpr auto records_close = message(u8"個)。", " records.");

// A sample by its record and its name.
inline constexpr auto sample_named =
    sentence(u8"サンプル{record}[{name}]", "sample {record} [{name}]");

inline constexpr auto rom_sample =
    message(u8"はROMのサンプルなので省きます。", " is a ROM sample and is skipped.");
inline constexpr auto empty_sample =
    message(u8"にはフレームがないので省きます。", " has no frames and is skipped.");
inline constexpr auto span_open = message(u8"(", " (");
inline constexpr auto span_to = message(u8"から", " to ");
inline constexpr auto outside_data =
    message(u8")はサンプルデータ(長さ", ") lies outside the sample data (");
inline constexpr auto outside_close =
    message(u8")の外にあるので省きます。", " long) and is skipped.");
inline constexpr auto zone_plays = message(u8"を", ": a zone plays it from ");
inline constexpr auto zone_outside =
    message(u8"で鳴らす指定はサンプルデータ(長さ", ", outside the sample data (");
inline constexpr auto zone_close =
    message(u8")の外にあるので、その指定は省きます。", " long); that zone is skipped.");
inline constexpr auto loop_from = message(u8"のループ", ": its loop from ");
inline constexpr auto loop_length = message(u8"はサンプル(長さ", " lies outside the sample (");
inline constexpr auto loop_length_close = message(u8")", " long)");
inline constexpr auto loop_outside =
    message(u8"の外にあるので、ループなしで鳴らします。", "; it is played without the loop.");
inline constexpr auto loop_outside_unknown =
    message(u8"はサンプルの外にあるので、ループなしで鳴らします。",
            " lies outside the sample; it is played without the loop.");
inline constexpr auto unterminated_name =
    message(u8"の名前は20バイトあり、終わりの0がありません。",
            ": its name fills 20 bytes without a terminating zero.");
inline constexpr auto vorbis_end_moved =
    message(u8"の終わりを指定が", ": a zone moves the end of this Vorbis sample by ");
inline constexpr auto vorbis_end_ignored = message(
    u8"フレーム動かしますが、Vorbisのサンプルではデコードしないと分からないので、最後まで鳴らします"
    u8"。",
    " frames, which cannot be placed without decoding it; it is played to its end.");

inline constexpr auto low_bytes_of = message(u8"sm24チャンクの", "the sm24 chunk of ");
inline constexpr auto low_bytes_frames = message(u8"バイトはsmplの", " bytes does not match the ");
inline constexpr auto low_bytes_read = message(u8"フレームに合わないので、16ビットで読みます。",
                                               " frames of smpl; the samples are read as 16-bit.");

}  // namespace rondo::bank_messages
