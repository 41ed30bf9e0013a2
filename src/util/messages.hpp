#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "util/message_text.hpp"
#include "util/name_text.hpp"

// The texts that more than one program prints, in Japanese (Shift_JIS or UTF-8) and in English.
// Each program keeps its own texts in its own folder.
namespace rondo::messages {

// Behind the version: the banner ends in an empty line behind the notice.
inline constexpr auto banner_notice = message(u8"Copyright (C) 2026 the RONDO developers\n",
                                              "Copyright (C) 2026 the RONDO developers\n");

// The input ended inside something it declared (RONDO and kvx2wav).
inline constexpr auto premature_end =
    message(u8"エラーです\n", "Error: the file ends too early.\n");

// File messages enclose the file name: "ファイル[" name "]…"; folder messages the folder's.
inline constexpr auto file_prefix = message(u8"ファイル[", "File [");
inline constexpr auto folder_prefix = message(u8"フォルダー[", "Folder [");
inline constexpr auto input_not_found = message(u8"]が見つかりません。\n", "] not found.\n");
inline constexpr auto output_not_opened = message(u8"]が開けません。\n", "] cannot be opened.\n");
inline constexpr auto output_not_written =
    message(u8"]に書き込めません。\n", "] cannot be written.\n");
inline constexpr auto output_exists = message(u8"]はすでにあります。\n", "] already exists.\n");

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
// Around the value of RONDO_ENCODING when it names no encoding.
inline constexpr auto encoding_unknown_prefix =
    message(u8"環境変数RONDO_ENCODINGの値[", "The value [");
inline constexpr auto encoding_unknown_suffix =
    message(u8"]は使えません(SHIFT_JISかUTF-8のみ)。ロケールの文字コードで表示します。\n",
            "] of RONDO_ENCODING cannot be used (SHIFT_JIS or UTF-8 only); the locale\'s codeset "
            "is used.\n");

inline constexpr auto complete = message(u8"Complete.\n", "Complete.\n");

}  // namespace rondo::messages

namespace rondo {

// "ファイル[" name suffix: the name goes in as the messages show names.
inline std::string file_text(std::string_view name, std::string_view suffix) {
  std::string text(messages::file_prefix.view());
  return text.append(displayed_name(name)).append(suffix);
}

// Messages are informative: a console that cannot be written to does not stop a conversion.
inline void print(std::FILE* console, std::string_view bytes) {
  static_cast<void>(std::fwrite(bytes.data(), 1, bytes.size(), console));
}

}  // namespace rondo
