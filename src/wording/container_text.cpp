#include "wording/container_text.hpp"

namespace rondo {

std::string describe_container(sound_container container) {
  if (container == sound_container::wave) {
    return std::string(container_messages::wave_file.view());
  }
  return fill(container_messages::sound_file, {text_at("format", container_title(container))});
}

}  // namespace rondo
