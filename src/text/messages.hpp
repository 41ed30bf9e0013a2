#pragma once

#include <cstdio>
#include <string_view>

#include "text/message_text.hpp"
#include "text/sentence.hpp"

// The texts that more than one program prints, in Japanese (Shift_JIS or UTF-8) and in English.
// Each program keeps its own texts in its own folder.
namespace rondo::messages {

// Behind the version: the banner ends in an empty line behind the notice.
inline constexpr auto banner_notice = message(u8"Copyright (C) 2026 the RONDO developers\n",
                                              "Copyright (C) 2026 the RONDO developers\n");

// The input ended inside something it declared (RONDO and kvx2wav).
inline constexpr auto premature_end =
    message(u8"エラーです\n", "Error: the file ends too early.\n");

// What became of a file or a folder, by its name.
inline constexpr auto input_not_found =
    sentence(u8"ファイル[{file}]が見つかりません。\n", "File [{file}] not found.\n");
inline constexpr auto output_not_opened =
    sentence(u8"ファイル[{file}]が開けません。\n", "File [{file}] cannot be opened.\n");
inline constexpr auto output_not_written =
    sentence(u8"ファイル[{file}]に書き込めません。\n", "File [{file}] cannot be written.\n");
inline constexpr auto output_exists =
    sentence(u8"ファイル[{file}]はすでにあります。\n", "File [{file}] already exists.\n");
inline constexpr auto folder_not_found =
    sentence(u8"フォルダー[{folder}]が見つかりません。\n", "Folder [{folder}] not found.\n");

// A program that cannot start safely ends with one of these, before it opens anything.
inline constexpr auto no_null_device =
    message(u8"/dev/nullが開けません。\n", "/dev/null cannot be opened.\n");
inline constexpr auto signal_thread_not_started =
    message(u8"割り込みを受けるスレッドを開始できません。\n",
            "The thread that receives interrupts cannot be started.\n");

// kvxinfo, kvx2wav and kvxprep: the options every one of them takes, for their --help.
inline constexpr auto common_options =
    message(u8"       --help で使い方を、--version で版を表示します。\n",
            "       --help shows the usage, --version the version.\n");
// The value of RONDO_ENCODING when it names no encoding.
inline constexpr auto encoding_unknown = sentence(
    u8"環境変数RONDO_ENCODINGの値[{value}]は使えません(SHIFT_JISかUTF-8のみ)。"
    u8"ロケールの文字コードで表示します。\n",
    "The value [{value}] of RONDO_ENCODING cannot be used (SHIFT_JIS or UTF-8 only); "
    "the locale\'s codeset is used.\n");

inline constexpr auto complete = message(u8"Complete.\n", "Complete.\n");

}  // namespace rondo::messages

namespace rondo {

// Messages are informative: a console that cannot be written to does not stop a conversion.
inline void print(std::FILE* console, std::string_view bytes) {
  static_cast<void>(std::fwrite(bytes.data(), 1, bytes.size(), console));
}

}  // namespace rondo
