/*
 * Derives from a plan alone, without touching any samples, what its output will hold, so a dry run
 * and a real one report alike.
 */
#include "kvxprep/conversion_report.hpp"

#include <cmath>

#include "kvxprep/output_layout.hpp"
#include "sound/frames.hpp"

namespace rondo {

conversion_report report_of(const prep_plan& plan, bool wave) {
  const output_shape shape = shape_of(plan);
  conversion_report report{.rate = plan.out_rate,
                           .bits = static_cast<std::uint8_t>(plan.width),
                           .frames = shape.frames,
                           .bytes = output_size(plan, wave),
                           .loop = std::nullopt,
                           .loop_cents = std::nullopt};
  if (shape.loop_start) {
    // The output ends with the loop's last frame, so the loop is all that follows its start.
    report.loop = {*shape.loop_start, shape.frames - *shape.loop_start};
  }
  // At the input's own rate the loop is copied, not resampled.
  if (plan.loop && plan.in_rate != plan.out_rate) {
    constexpr double cents_per_octave = 1200.0;
    const auto length_in = static_cast<double>(loop_length(*plan.loop));
    const auto length_out =
        static_cast<double>(converted_loop(*plan.loop, plan.in_rate, plan.out_rate).length);
    const double ratio = static_cast<double>(plan.out_rate) / static_cast<double>(plan.in_rate);
    // From 44100 to 48000, a loop of 100 frames becomes 109 instead of 108.84, so it plays about
    // 2.5 cents low.
    report.loop_cents = cents_per_octave * std::log2(ratio * length_in / length_out);
  }
  return report;
}

}  // namespace rondo
