#include "text/name_text.hpp"

#include <atomic>

#include "text/utf8_text.hpp"

namespace rondo {

namespace {

std::atomic<name_controls> chosen_controls{name_controls::sent};

bool is_c0_or_delete(std::uint8_t byte) {
  return byte < 0x20 || byte == 0x7F;
}

void append_octal(std::string& text, std::uint8_t byte) {
  text += '\\';
  text += static_cast<char>('0' + (byte >> 6));
  text += static_cast<char>('0' + ((byte >> 3) & 7));
  text += static_cast<char>('0' + (byte & 7));
}

}  // namespace

name_controls message_name_controls() {
  return chosen_controls.load(std::memory_order_relaxed);
}

name_controls_scope::name_controls_scope(name_controls chosen)
    : process_choice_scope(chosen_controls, chosen) {}

std::string with_controls_shown(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<std::uint8_t>(text[at]);
    if (byte < 0x80) {
      switch (byte) {
        case '\t':
          shown += "\\t";
          break;
        case '\n':
          shown += "\\n";
          break;
        case '\r':
          shown += "\\r";
          break;
        default:
          if (is_c0_or_delete(byte)) {
            append_octal(shown, byte);
          } else {
            shown += text[at];
          }
      }
      ++at;
      continue;
    }
    // A Windows name may hold a lone surrogate: it is a character here, not a control.
    const std::string_view rest = text.substr(at);
    const utf8_sequence sequence = first_sequence(rest, surrogates::allowed);
    const bool c1 = sequence.well_formed && sequence.length == 2 &&
                    code_point_of(rest, sequence.length) <= 0x9F;
    for (std::size_t k = 0; k < sequence.length; ++k) {
      if (c1) {
        append_octal(shown, static_cast<std::uint8_t>(rest[k]));
      } else {
        shown += rest[k];
      }
    }
    at += sequence.length;
  }
  return shown;
}

}  // namespace rondo
