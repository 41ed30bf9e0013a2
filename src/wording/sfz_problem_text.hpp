#pragma once

#include <string>

#include "bank/sfz_reader.hpp"
#include "text/message_text.hpp"
#include "text/sentence.hpp"

// The texts with which an SFZ bank's problems are told: each a whole sentence around what the
// text holds, behind the file and the line it stands at.
namespace rondo::sfz_messages {

// Where the problem stands: a line of the bank or of a file it includes.
inline constexpr auto at_line = sentence(u8"ファイル[{file}]の{line}行目: {problem}\n",
                                         "File [{file}], line {line}: {problem}\n");

inline constexpr auto include_missing =
    sentence(u8"#includeのファイル[{name}]が見つかりません。",
             "the file [{name}] that #include names is not found.");
inline constexpr auto include_cycle =
    sentence(u8"#includeのファイル[{name}]は読んでいる途中のファイルなので、読みません。",
             "the file [{name}] that #include names is being read already; it is not read again.");
inline constexpr auto include_too_deep = sentence(
    u8"#includeのファイル[{name}]は#includeが{depth}段を越えるので、読みません。",
    "the file [{name}] that #include names lies deeper than {depth} includes; it is not read.");
inline constexpr auto text_too_large =
    sentence(u8"バンクの文字が{bytes}バイトを越えるので、そこから先は読みません。",
             "the bank comes to more than {bytes} bytes of text; what follows is not read.");
inline constexpr auto sample_missing =
    sentence(u8"リージョンのサンプル[{name}]が見つからないので、このリージョンは省きます。",
             "the region's sample [{name}] is not found; the region is skipped.");
inline constexpr auto unknown_header =
    sentence(u8"ヘッダー<{name}>はSFZのヘッダーではないので、その指定は使いません。",
             "the header <{name}> is not one of SFZ; what it sets is not used.");
inline constexpr auto malformed_opcode =
    sentence(u8"[{name}]はSFZの指定として読めないので、使いません。",
             "[{name}] cannot be read as an SFZ opcode; it is not used.");
inline constexpr auto malformed_directive =
    sentence(u8"[{name}]は#defineか#includeとして読めないので、使いません。",
             "[{name}] cannot be read as #define or #include; it is not used.");
inline constexpr auto value_out_of_range =
    sentence(u8"[{name}]の値は大きすぎるか小さすぎるので、使いません。",
             "the value of [{name}] lies outside what it may be; it is not used.");
inline constexpr auto generator_skipped =
    sentence(u8"リージョンはサンプルのファイルではなく[{name}]を鳴らすので、省きます。",
             "the region plays the built-in generator [{name}]; it is skipped.");
inline constexpr auto loop_dropped = sentence(
    u8"ループ ({name}) は鳴らすフレームの中にないので、ループなしで鳴らします。",
    "the loop ({name}) does not lie inside the frames played; the region is played without it.");
inline constexpr auto region_without_sample =
    message(u8"リージョンにサンプルの指定がないので、省きます。",
            "the region names no sample; it is skipped.");

}  // namespace rondo::sfz_messages

namespace rondo {

// What an SFZ problem is, as a sentence without where it stands.
std::string sfz_problem_sentence(const sfz_problem& problem);

// The line, in the message encoding, that says what an SFZ bank has wrong or what was left out
// on purpose, naming the file and the line it stands at (the file alone for line 0).
std::string describe_sfz_problem(const sfz_problem& problem);

}  // namespace rondo
