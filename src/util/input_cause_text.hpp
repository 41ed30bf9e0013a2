#pragma once

#include <string>
#include <string_view>

#include "util/failure.hpp"
#include "util/message_text.hpp"
#include "util/messages.hpp"

namespace rondo {

// Behind "ファイル[" and the name, for each cause that keeps an input from being read; a file
// that is not there has RONDO's own "]が見つかりません。".
namespace input_cause_messages {

inline constexpr auto not_regular = message(u8"]は通常のファイルではありません。\n");
inline constexpr auto no_permission = message(u8"]を読む権限がありません。\n");
inline constexpr auto no_descriptors =
    message(u8"]を開けません (開いているファイルの数が上限です)。\n");
inline constexpr auto read_failed = message(u8"]が読めません。\n");

}  // namespace input_cause_messages

// The message of the companions for an input that cannot be read, naming the cause.
inline std::string unreadable_input_text(std::string_view name, input_cause cause) {
  using namespace input_cause_messages;
  switch (cause) {
    case input_cause::missing:
      return file_text(name, messages::input_not_found);
    case input_cause::not_regular:
      return file_text(name, not_regular);
    case input_cause::permission:
      return file_text(name, no_permission);
    case input_cause::out_of_descriptors:
      return file_text(name, no_descriptors);
    case input_cause::read_failed:
      break;
  }
  return file_text(name, read_failed);
}

// The message of the companions for a failure: an input that cannot be read is named with its
// cause, where RONDO says of every such input that it is not found.
inline std::string companion_error_message(const failure& error) {
  if (error.what == failure_kind{file_error::input_not_found}) {
    return unreadable_input_text(error.file_name, error.cause);
  }
  return error_message(error);
}

}  // namespace rondo
