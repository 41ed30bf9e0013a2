#include "wave/sound_container.hpp"

#include <algorithm>
#include <string_view>

#include "wave/riff_layout.hpp"

namespace rondo {

namespace {

// Whether the bytes at the offset are the id's, or the text's.
bool holds(std::span<const std::uint8_t> head, std::size_t offset,
           std::span<const std::uint8_t> magic) {
  return head.size() >= offset + magic.size() &&
         std::equal(magic.begin(), magic.end(), head.begin() + static_cast<std::ptrdiff_t>(offset));
}

bool holds(std::span<const std::uint8_t> head, std::size_t offset, std::string_view text) {
  return holds(head, offset,
               std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// The form types behind a RIFF-like header's id and size.
constexpr std::size_t form_type_offset = 8;

// Wave64 begins with the GUID of its "riff" chunk.
constexpr std::string_view w64_magic{"riff\x2E\x91\xCF\x11\xA5\xD6\x28\xDB\x04\xC1\x00\x00", 16};

struct container_names {
  const char* name;
  const char* title;
};

container_names names_of(sound_container container) {
  switch (container) {
    case sound_container::wave:
      return {"wave", "WAVE"};
    case sound_container::flac:
      return {"flac", "FLAC"};
    case sound_container::aiff:
      return {"aiff", "AIFF"};
    case sound_container::ogg:
      return {"ogg", "Ogg"};
    case sound_container::caf:
      return {"caf", "CAF"};
    case sound_container::w64:
      return {"w64", "Wave64"};
    case sound_container::rf64:
      break;
  }
  return {"rf64", "RF64"};
}

}  // namespace

// "RIFF", a size, "WAVE" is what RONDO reads, however short the file and whatever follows; the
// other magic is each format's own first bytes.
std::optional<sound_container> sound_container_of(std::span<const std::uint8_t> head) {
  const bool wave_form = holds(head, form_type_offset, wave_id);
  if (holds(head, 0, riff_id) && wave_form) {
    return sound_container::wave;
  }
  if (holds(head, 0, "fLaC")) {
    return sound_container::flac;
  }
  if (holds(head, 0, "FORM") &&
      (holds(head, form_type_offset, "AIFF") || holds(head, form_type_offset, "AIFC"))) {
    return sound_container::aiff;
  }
  if (holds(head, 0, "OggS")) {
    return sound_container::ogg;
  }
  if (holds(head, 0, "caff")) {
    return sound_container::caf;
  }
  if (holds(head, 0, w64_magic)) {
    return sound_container::w64;
  }
  if (holds(head, 0, "RF64") && wave_form) {
    return sound_container::rf64;
  }
  return std::nullopt;
}

const char* container_name(sound_container container) {
  return names_of(container).name;
}

const char* container_title(sound_container container) {
  return names_of(container).title;
}

}  // namespace rondo
