#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kvx/kvx_inspection.hpp"
#include "kvxinfo/loop_picture.hpp"
#include "platform/input_stream.hpp"

namespace rondo {

// What kvxinfo measures of a looped file's body: the seam of its loop and the step at its wrap,
// as stored.
struct loop_check {
  bool measured = false;          // a looped file of a known rate
  std::optional<double> seam_db;  // undefined from frame 0, for a silent loop or a short body
  std::uint64_t seam_frames = 0;  // W, the frames compared on each side of the wrap
  bool past_end = false;          // the loop address is at or past the sample count
  // Undefined for a loop under 8 frames, one that never bends (silent) or a short body.
  std::optional<double> click_db;
};

// The picture's parts, gathered on the same way through the body.
struct picture_parts {
  waveform_outline outline;
  std::optional<picture_loop> loop;
  std::optional<wrap_view> wrap;
};

struct body_look {
  loop_check loop;
  std::optional<picture_parts> picture;
};

// The samples the body holds, whatever the header says; none where the header was not decoded.
std::uint64_t samples_held(const kvx_summary& summary);

// Reads the body from the stream's position (the first byte behind the header) as far as the
// measures need: for the seam and the step only, the loop and the W frames before it; for a
// picture, all of it. Memory does not grow with the body.
body_look look_at_body(input_stream& in, const kvx_summary& summary, bool picture);

}  // namespace rondo
