#include "util/name_text.hpp"

#include "util/windows/code_page.hpp"

namespace rondo {

std::string displayed_name(std::string_view name) {
  return cp932_of(name);
}

}  // namespace rondo
