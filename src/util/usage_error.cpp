#include "util/usage_error.hpp"

#include "util/message_text.hpp"
#include "util/messages.hpp"
#include "util/name_text.hpp"

namespace rondo {

namespace {

// Each sentence stands without its full stop's line end: the pointer to --help follows it on
// the same line.
constexpr auto option_prefix = message(u8"オプション[", "Option [");
constexpr auto unknown_option_suffix = message(u8"]は使えません。", "] is not known.");
constexpr auto missing_value_suffix = message(u8"]には値が必要です。", "] needs a value.");
constexpr auto value_infix = message(u8"]の値[", "]: the value [");
constexpr auto bad_value_suffix = message(u8"]は使えません。", "] cannot be used.");
constexpr auto no_input_text = message(u8"入力ファイルがありません。", "No input file.");
constexpr auto extra_prefix = message(u8"[", "The word [");
constexpr auto extra_suffix = message(u8"]は余分です。", "] is one too many.");
constexpr auto conflict_infix = message(u8"]と[", "] and [");
constexpr auto conflict_suffix = message(u8"]は同時に使えません。", "] cannot be used together.");
constexpr auto one_input_suffix =
    message(u8"]は入力が1つのときだけ使えます。", "] can be used only with one input.");
constexpr auto folder_needed_suffix =
    message(u8"]は、入力が複数あるときは/で終わるフォルダーの名前にします。",
            "] must name a folder, ending in /, when there are several inputs.");
constexpr auto help_prefix = message(u8"使い方は「", " See '");
constexpr auto help_suffix = message(u8" --help」で表示します。\n", " --help' for the usage.\n");

std::string reason(const usage_error& error) {
  using kind = usage_error::kind;
  switch (error.what) {
    case kind::unknown_option:
      return bracketed_text(option_prefix, error.option, unknown_option_suffix);
    case kind::missing_value:
      return bracketed_text(option_prefix, error.option, missing_value_suffix);
    case kind::bad_value:
      return bracketed_text(option_prefix, error.option, value_infix)
          .append(displayed_name(error.value))
          .append(bad_value_suffix.view());
    case kind::no_input:
      return std::string(no_input_text.view());
    case kind::extra_operand:
      return bracketed_text(extra_prefix, error.value, extra_suffix);
    case kind::options_conflict:
      return bracketed_text(option_prefix, error.option, conflict_infix)
          .append(displayed_name(error.value))
          .append(conflict_suffix.view());
    case kind::one_input_only:
      return bracketed_text(option_prefix, error.option, one_input_suffix);
    case kind::folder_needed:
      break;
  }
  return bracketed_text(option_prefix, error.option, value_infix)
      .append(displayed_name(error.value))
      .append(folder_needed_suffix.view());
}

}  // namespace

std::string usage_error_line(const usage_error& error, std::string_view program) {
  return reason(error).append(help_prefix.view()).append(program).append(help_suffix.view());
}

}  // namespace rondo
