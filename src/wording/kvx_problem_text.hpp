#pragma once

#include <string>
#include "kvx/kvx_inspection.hpp"
#include "text/message_text.hpp"
#include "text/sentence.hpp"

// The texts with which the programs describe a kvx file.
namespace rondo::kvx_messages {

// One problem of a kvx file, as a line of the programs that describe one.
inline constexpr auto problem = sentence(u8"  エラー: {problem}\n", "  error: {problem}\n");
inline constexpr auto bytes = counted(u8"バイト", "byte", "bytes");
inline constexpr auto header_too_short =
    sentence(u8"ファイルが{length}{bytes}しかありません(ヘッダーは256バイト)。",
             "the file has only {length} {bytes} (the header is 256 bytes).");
// A byte at an offset, "26(1AH)", that should hold what is expected.
inline constexpr auto byte_expected =
    sentence(u8"オフセット{offset}: {expected}のはずが{found}です。",
             "offset {offset}: {expected} expected, found {found}.");
inline constexpr auto width_expected =
    sentence(u8"オフセット{offset}: 50H(P)または57H(W)のはずが{found}です。",
             "offset {offset}: 50H(P) or 57H(W) expected, found {found}.");
inline constexpr auto rate_code_expected =
    sentence(u8"オフセット{offset}: 周波数コードは00Hから0AHのはずが{found}です。",
             "offset {offset}: a rate code from 00H to 0AH expected, found {found}.");
inline constexpr auto loop_mode_expected =
    sentence(u8"オフセット{offset}: ループモードはFFHまたは01Hのはずが{found}です。",
             "offset {offset}: a loop mode of FFH or 01H expected, found {found}.");
// The words behind the one or two lengths expected agree with the number nearest them.
inline constexpr auto body_disagrees = sentence(
    u8"データ長{length}{bytes}がヘッダーのサンプル数に合いません({expected}{expected_bytes}のはず)"
    u8"。",
    "the body of {length} {bytes} does not agree with the sample count of the header ({expected} "
    "{expected_bytes} expected).");
inline constexpr auto body_disagrees_either = sentence(
    u8"データ長{length}{bytes}がヘッダーのサンプル数に合いません({expected}または{other}"
    u8"{expected_bytes}のはず)。",
    "the body of {length} {bytes} does not agree with the sample count of the header "
    "({expected} or {other} {expected_bytes} expected).");
inline constexpr auto body_too_long =
    sentence(u8"データ長{length}バイトは32ビットの上限4294967295バイトを越えています。",
             "the body of {length} bytes is over the 32-bit limit of 4294967295 bytes.");
inline constexpr auto not_valid =
    sentence(u8"ファイル[{file}]はkvxファイルとして正しくありません。\n",
             "File [{file}] is not a valid kvx file.\n");

}  // namespace rondo::kvx_messages

namespace rondo {

// One line, in the message encoding, that says where a kvx file breaks the format and how.
std::string describe_problem(const kvx_problem& problem);

}  // namespace rondo
