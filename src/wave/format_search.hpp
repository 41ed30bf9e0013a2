#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/input_stream.hpp"
#include "wave/riff_header.hpp"
#include "wave/riff_layout.hpp"

namespace rondo {

// A WAVE file's format wherever its chunk stands, and the chunk in front of it when that is
// not the format chunk (a DAW's JUNK or bext).
struct format_found {
  wave_format format;
  std::optional<std::string> ahead;  // its four bytes
  // For WAVE_FORMAT_EXTENSIBLE, the format code of a sub-format GUID of the usual form: a
  // DAW's 24-bit stereo export is extensible linear PCM.
  std::optional<std::uint32_t> sub_format = std::nullopt;
};

// RONDO takes the format chunk only as the first chunk; this looks for it among all of them,
// to say what a refused file holds. None for a file that is no RIFF WAVE file or where the walk
// met no format chunk; a premature end where the input ends inside the format chunk.
std::optional<format_found> search_format(input_stream& in);

}  // namespace rondo
