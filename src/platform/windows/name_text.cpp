#include "text/name_text.hpp"

#include "platform/windows/code_page.hpp"
#include "text/encoding.hpp"

namespace rondo {

// The escapes are ASCII, so they come through code page 932 as they are; a C1 character would
// not.
std::string displayed_name(std::string_view name) {
  const std::string shown = message_name_controls() == name_controls::shown
                                ? with_controls_shown(name)
                                : std::string(name);
  return message_encoding() == encoding::utf8 ? shown : cp932_of(shown);
}

}  // namespace rondo
