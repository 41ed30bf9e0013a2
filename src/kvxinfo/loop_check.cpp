#include "kvxinfo/loop_check.hpp"

#include <algorithm>
#include <vector>

#include "kvx/body_encoding.hpp"
#include "sound/loop_click.hpp"
#include "sound/loop_seam.hpp"

namespace rondo {

namespace {

constexpr std::size_t block_samples = 65536;

}  // namespace

std::uint64_t samples_held(const kvx_summary& summary) {
  if (!summary.decoded) {
    return 0;
  }
  return std::min<std::uint64_t>(summary.fields.sample_count,
                                 summary.body_length / kvx_sample_bytes(summary.fields.bits));
}

body_look look_at_body(input_stream& in, const kvx_summary& summary, bool picture) {
  body_look look;
  if (!summary.decoded) {
    return look;
  }
  const kvx_fields& fields = summary.fields;
  const std::uint32_t width = kvx_sample_bytes(fields.bits);
  const std::uint64_t held = samples_held(summary);
  std::optional<seam_meter> meter;
  std::optional<click_meter> clicks;
  if (summary.loop_on() && summary.sample_rate) {
    look.loop.measured = true;
    look.loop.past_end = fields.loop_address >= fields.sample_count;
    if (!look.loop.past_end) {
      meter.emplace(*summary.sample_rate, fields.loop_address, fields.sample_count - 1);
      look.loop.seam_frames = meter->window();
      clicks.emplace(fields.loop_address, fields.sample_count - 1);
    }
  }
  std::uint64_t first = held;
  std::uint64_t wrap_frames = 0;
  if (picture) {
    picture_parts& parts = look.picture.emplace(
        picture_parts{waveform_outline(held, picture_layout::columns), std::nullopt, std::nullopt});
    first = 0;
    if (meter && fields.loop_address < held) {
      parts.loop = picture_loop{fields.loop_address, held - 1};
      wrap_frames = wrap_view_frames(*summary.sample_rate, held - fields.loop_address);
      parts.wrap.emplace();
    }
  } else if (meter) {
    first = meter->first_frame();
  }
  if (first >= held || !in.skip(first * width)) {
    return look;
  }
  std::vector<std::uint8_t> bytes(
      static_cast<std::size_t>(std::min<std::uint64_t>(block_samples, held - first) * width));
  std::vector<double> samples(bytes.size() / width);
  std::vector<std::int16_t> levels(clicks ? samples.size() : 0);
  for (std::uint64_t at = first; at < held;) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(samples.size(), held - at));
    const std::size_t got = in.read(std::span(bytes).first(count * width)) / width;
    if (got == 0) {
      break;
    }
    const std::span<double> block = std::span(samples).first(got);
    decode_kvx_levels(std::span(bytes).first(got * width), fields.bits, block);
    if (meter) {
      meter->add_at(at, block);
      // The step is measured on the levels themselves, as kvxprep measures the levels it writes.
      const std::span<std::int16_t> block_levels = std::span(levels).first(got);
      decode_kvx_levels(std::span(bytes).first(got * width), fields.bits, block_levels);
      clicks->add_at(at, block_levels);
    }
    if (look.picture) {
      picture_parts& parts = *look.picture;
      parts.outline.add(block);
      if (parts.wrap) {
        // The loop's first frames, then its last ones, as they pass.
        for (std::size_t i = 0; i < got; ++i) {
          const std::uint64_t frame = at + i;
          if (frame >= fields.loop_address && frame < fields.loop_address + wrap_frames) {
            parts.wrap->loop_start.push_back(block[i]);
          }
          if (frame + wrap_frames >= held) {
            parts.wrap->loop_end.push_back(block[i]);
          }
        }
      }
    }
    at += got;
  }
  if (meter) {
    look.loop.seam_db = meter->seam_db();
    look.loop.click_db = clicks->click_db();
  }
  return look;
}

}  // namespace rondo
