#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace rondo {

// The sound files that are given to the kvx tools by mistake, told by their first bytes: a
// RIFF WAVE file, for RONDO, and the formats kvxprep reads.
enum class sound_container : std::uint8_t { wave, flac, aiff, ogg, caf, w64, rf64 };

// What the first bytes of a file (as many as it has, up to a kvx header's length) say it is;
// none for anything else.
std::optional<sound_container> sound_container_of(std::span<const std::uint8_t> head);

// The container's name for machine-readable output ("flac").
const char* container_name(sound_container container);

// The container's name as people write it ("FLAC", "Wave64").
const char* container_title(sound_container container);

}  // namespace rondo
