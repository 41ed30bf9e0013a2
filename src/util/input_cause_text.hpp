#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "util/failure.hpp"
#include "util/input_stream.hpp"
#include "util/message_text.hpp"
#include "util/messages.hpp"

namespace rondo {

// Behind "ファイル[" and the name, for each cause that keeps an input from being read; a file
// that is not there has RONDO's own "]が見つかりません。".
namespace input_cause_messages {

inline constexpr auto not_regular =
    message(u8"]は通常のファイルではありません。\n", "] is not a regular file.\n");
inline constexpr auto no_permission =
    message(u8"]を読む権限がありません。\n", "] may not be read (no permission).\n");
inline constexpr auto no_descriptors =
    message(u8"]を開けません (開いているファイルの数が上限です)。\n",
            "] cannot be opened (the number of open files is at its limit).\n");
inline constexpr auto read_failed = message(u8"]が読めません。\n", "] cannot be read.\n");

}  // namespace input_cause_messages

// The text behind "ファイル[" and the name for each cause, "]" to the line break.
inline std::string_view input_cause_suffix(input_cause cause) {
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
  return file_text(name, input_cause_suffix(cause));
}

// A folder that kvxprep or kvxinfo stands for its files and cannot read, with the cause: the
// words are those for a file, behind "フォルダー[" and the name.
inline std::string unreadable_folder_text(std::string_view name, input_cause cause) {
  std::string text(messages::folder_prefix.view());
  return text.append(displayed_name(name)).append(input_cause_suffix(cause));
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
