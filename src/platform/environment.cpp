#include "platform/environment.hpp"

#include <cstdlib>

namespace rondo {

std::string_view environment_value(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

std::string_view first_set_value(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (const std::string_view value = environment_value(name); !value.empty()) {
      return value;
    }
  }
  return {};
}

}  // namespace rondo
