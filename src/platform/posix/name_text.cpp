#include "text/name_text.hpp"

namespace rondo {

// A name is bytes to the system, never text: it is shown as the user typed it.
std::string displayed_name(std::string_view name) {
  return message_name_controls() == name_controls::shown ? with_controls_shown(name)
                                                         : std::string(name);
}

}  // namespace rondo
