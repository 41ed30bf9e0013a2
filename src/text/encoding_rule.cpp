#include "text/encoding_rule.hpp"

#include "base/ascii_case.hpp"

namespace rondo {

std::optional<encoding> encoding_named(std::string_view value) {
  // Code page 932 (Windows-31J) is the name Windows gives the Shift_JIS the programs print.
  for (const std::string_view name : {"SHIFT_JIS", "SHIFT-JIS", "SJIS", "CP932", "WINDOWS-31J"}) {
    if (same_letters(value, name)) {
      return encoding::shift_jis;
    }
  }
  if (is_utf8_codeset(value)) {
    return encoding::utf8;
  }
  return std::nullopt;
}

bool is_utf8_codeset(std::string_view codeset) {
  return same_letters(codeset, "UTF-8") || same_letters(codeset, "UTF8");
}

}  // namespace rondo
