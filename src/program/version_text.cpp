#include "program/version_text.hpp"

#include "text/messages.hpp"

namespace rondo {

std::string_view program_version() {
  return "Ver." RONDO_VERSION;
}

std::string version_text(std::string_view program) {
  std::string text(program);
  text.append(" ").append(program_version()).append("\n");
  return text.append(messages::banner_notice.view());
}

}  // namespace rondo
