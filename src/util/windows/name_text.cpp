/*
 * Gives a name back unchanged when messages are UTF-8, and through cp932_of otherwise.
 */
#include "util/name_text.hpp"

#include "util/encoding.hpp"
#include "util/windows/code_page.hpp"

namespace rondo {

std::string displayed_name(std::string_view name) {
  return message_encoding() == encoding::utf8 ? std::string(name) : cp932_of(name);
}

}  // namespace rondo
