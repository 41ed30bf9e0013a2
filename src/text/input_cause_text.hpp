#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/failure.hpp"
#include "platform/input_stream.hpp"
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

// The sentence for each cause.
inline sentence_form input_cause_sentence(input_cause cause) {
  using namespace input_cause_messages;
  switch (cause) {
    case input_cause::missing:
      return messages::input_not_found;
    case input_cause::not_regular:
      return not_regular;
    case input_cause::permission:
      return no_permission;
    case input_cause::out_of_descriptors:
      return no_descriptors;
    case input_cause::read_failed:
      break;
  }
  return read_failed;
}

// The message of the companions for an input that cannot be read, naming the cause.
inline std::string unreadable_input_text(std::string_view name, input_cause cause) {
  return fill(input_cause_sentence(cause), {name_at("file", name)});
}

// A folder that kvxprep or kvxinfo stands for its files and cannot read, with the cause.
inline std::string unreadable_folder_text(std::string_view name, input_cause cause) {
  using namespace input_cause_messages;
  const auto form = [cause]() -> sentence_form {
    switch (cause) {
      case input_cause::missing:
        return messages::folder_not_found;
      case input_cause::not_regular:
        return folder_not_regular;
      case input_cause::permission:
        return folder_no_permission;
      case input_cause::out_of_descriptors:
        return folder_no_descriptors;
      case input_cause::read_failed:
        break;
    }
    return folder_read_failed;
  };
  return fill(form(), {name_at("folder", name)});
}

// Opens an input as the companions do: a file that cannot be read fails with the text that
// names its cause, where RONDO says of every such file that it is not found.
inline std::unique_ptr<input_stream> open_input_naming_cause(const std::string& name) {
  try {
    return open_input_file(name);
  } catch (const failure& error) {
    report_failure(error.status, unreadable_input_text(name, error.cause));
  }
}

}  // namespace rondo
