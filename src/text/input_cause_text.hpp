#pragma once

#include <string>
#include <string_view>

#include "base/failure.hpp"
#include "text/messages.hpp"

namespace rondo {

// For each cause that keeps an input from being read; a file that is not there has RONDO's own
// "ファイル[…]が見つかりません。".
namespace input_cause_messages {

inline constexpr auto not_regular = sentence(u8"ファイル[{file}]は通常のファイルではありません。\n",
                                             "File [{file}] is not a regular file.\n");
inline constexpr auto no_permission = sentence(u8"ファイル[{file}]を読む権限がありません。\n",
                                               "File [{file}] may not be read (no permission).\n");
inline constexpr auto no_descriptors =
    sentence(u8"ファイル[{file}]を開けません (開いているファイルの数が上限です)。\n",
             "File [{file}] cannot be opened (the number of open files is at its limit).\n");
inline constexpr auto read_failed =
    sentence(u8"ファイル[{file}]が読めません。\n", "File [{file}] cannot be read.\n");

// The same of a folder that kvxprep or kvxinfo stands for its files.
inline constexpr auto folder_not_regular =
    sentence(u8"フォルダー[{folder}]は通常のファイルではありません。\n",
             "Folder [{folder}] is not a regular file.\n");
inline constexpr auto folder_no_permission =
    sentence(u8"フォルダー[{folder}]を読む権限がありません。\n",
             "Folder [{folder}] may not be read (no permission).\n");
inline constexpr auto folder_no_descriptors =
    sentence(u8"フォルダー[{folder}]を開けません (開いているファイルの数が上限です)。\n",
             "Folder [{folder}] cannot be opened (the number of open files is at its limit).\n");
inline constexpr auto folder_read_failed =
    sentence(u8"フォルダー[{folder}]が読めません。\n", "Folder [{folder}] cannot be read.\n");

}  // namespace input_cause_messages

// The sentences for each cause, of a file and of a folder.
struct input_cause_sentences {
  sentence_form file;
  sentence_form folder;
};

inline input_cause_sentences sentences_for(input_cause cause) {
  using namespace input_cause_messages;
  switch (cause) {
    case input_cause::missing:
      return {messages::input_not_found, messages::folder_not_found};
    case input_cause::not_regular:
      return {not_regular, folder_not_regular};
    case input_cause::permission:
      return {no_permission, folder_no_permission};
    case input_cause::out_of_descriptors:
      return {no_descriptors, folder_no_descriptors};
    case input_cause::read_failed:
      break;
  }
  return {read_failed, folder_read_failed};
}

inline sentence_form input_cause_sentence(input_cause cause) {
  return sentences_for(cause).file;
}

// The message of the companions for an input that cannot be read, naming the cause.
inline std::string unreadable_input_text(std::string_view name, input_cause cause) {
  return fill(sentences_for(cause).file, {name_at("file", name)});
}

// A folder that kvxprep or kvxinfo stands for its files and cannot read, with the cause.
inline std::string unreadable_folder_text(std::string_view name, input_cause cause) {
  return fill(sentences_for(cause).folder, {name_at("folder", name)});
}

}  // namespace rondo
