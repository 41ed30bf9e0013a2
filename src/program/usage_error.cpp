#include "program/usage_error.hpp"

#include "text/message_text.hpp"
#include "text/sentence.hpp"

namespace rondo {

namespace {

// Each sentence stands without its full stop's line end: the pointer to --help follows it on
// the same line.
constexpr auto unknown_option =
    sentence(u8"オプション[{option}]は使えません。", "Option [{option}] is not known.");
constexpr auto missing_value =
    sentence(u8"オプション[{option}]には値が必要です。", "Option [{option}] needs a value.");
constexpr auto bad_value = sentence(u8"オプション[{option}]の値[{value}]は使えません。",
                                    "Option [{option}]: the value [{value}] cannot be used.");
constexpr auto no_input_text = message(u8"入力ファイルがありません。", "No input file.");
constexpr auto extra_operand =
    sentence(u8"[{word}]は余分です。", "The word [{word}] is one too many.");
constexpr auto options_conflict =
    sentence(u8"オプション[{option}]と[{other}]は同時に使えません。",
             "Option [{option}] and [{other}] cannot be used together.");
constexpr auto one_input_only = sentence(u8"オプション[{option}]は入力が1つのときだけ使えます。",
                                         "Option [{option}] can be used only with one input.");
constexpr auto folder_needed = sentence(
    u8"オプション[{option}]の値[{value}]は、入力が複数あるときは/"
    u8"で終わるフォルダーの名前にします。",
    "Option [{option}]: the value [{value}] must name a folder, ending in /, when there are "
    "several "
    "inputs.");
constexpr auto value_outside =
    sentence(u8"オプション[{option}]の値[{value}]は{lowest}から{highest}までにしてください。",
             "Option [{option}]: the value [{value}] must lie from {lowest} to {highest}.");
constexpr auto gain_chosen =
    sentence(u8"オプション[{option}]は[{other}]と同時に使えません。[{other}]がゲインを選びます。",
             "Option [{option}] cannot be used with [{other}], which chooses the gain itself.");
constexpr auto number_needed =
    sentence(u8"オプション[{option}]の値[{value}]には、=の後に数が必要です。",
             "Option [{option}]: the value [{value}] needs a number after the =.");
constexpr auto value_too_large = sentence(
    u8"オプション[{option}]の値[{value}]は、いちばん大きい{highest}を超えています。",
    "Option [{option}]: the value [{value}] is larger than {highest}, the most it can be.");
constexpr auto below_headers = sentence(
    u8"オプション[{option}]の値[{value}]は、出力のヘッダーだけの{lowest}バイトより小さくなって"
    u8"います。",
    "Option [{option}]: the value [{value}] is less than the outputs' headers alone, {lowest} "
    "bytes.");
constexpr auto not_for_banks = sentence(
    u8"オプション[{option}]はバンク[{bank}]には使えません。サンプルそれぞれのループを使います。",
    "Option [{option}] cannot be used with the bank [{bank}], whose samples have loops of their "
    "own.");
constexpr auto help_pointer = sentence(u8"使い方は「{program} --help」で表示します。\n",
                                       " See '{program} --help' for the usage.\n");

std::string reason(const usage_error& error) {
  using kind = usage_error::kind;
  const place_value option = name_at("option", error.option);
  switch (error.what) {
    case kind::unknown_option:
      return fill(unknown_option, {option});
    case kind::missing_value:
      return fill(missing_value, {option});
    case kind::bad_value:
      return fill(bad_value, {option, name_at("value", error.value)});
    case kind::no_input:
      return std::string(no_input_text.view());
    case kind::extra_operand:
      return fill(extra_operand, {name_at("word", error.value)});
    case kind::options_conflict:
      return fill(options_conflict, {option, name_at("other", error.value)});
    case kind::one_input_only:
      return fill(one_input_only, {option});
    case kind::value_outside:
      return fill(value_outside,
                  {option, name_at("value", error.value), text_at("lowest", error.lowest),
                   text_at("highest", error.highest)});
    case kind::gain_chosen:
      return fill(gain_chosen, {option, name_at("other", error.value)});
    case kind::number_needed:
      return fill(number_needed, {option, name_at("value", error.value)});
    case kind::value_too_large:
      return fill(value_too_large,
                  {option, name_at("value", error.value), text_at("highest", error.highest)});
    case kind::below_headers:
      return fill(below_headers,
                  {option, name_at("value", error.value), text_at("lowest", error.lowest)});
    case kind::not_for_banks:
      return fill(not_for_banks, {option, name_at("bank", error.value)});
    case kind::folder_needed:
      break;
  }
  return fill(folder_needed, {option, name_at("value", error.value)});
}

}  // namespace

std::string usage_error_line(const usage_error& error, std::string_view program) {
  return reason(error).append(fill(help_pointer, {text_at("program", program)}));
}

}  // namespace rondo
