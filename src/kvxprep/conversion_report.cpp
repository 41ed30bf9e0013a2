#include "kvxprep/conversion_report.hpp"

#include "kvxprep/output_layout.hpp"
#include "kvxprep/rate_choice.hpp"
#include "sound/frames.hpp"

namespace rondo {

conversion_report report_of(const prep_plan& plan, bool wave) {
  const output_shape shape = shape_of(plan);
  conversion_report report{.rate = plan.out_rate,
                           .bits = static_cast<std::uint8_t>(plan.width),
                           .frames = shape.frames,
                           .bytes = output_size(plan, wave),
                           .loop = std::nullopt,
                           .loop_cents = std::nullopt,
                           .loop_repeats = plan.loop_repeats};
  if (shape.loop_start) {
    report.loop = {*shape.loop_start, shape.frames - *shape.loop_start};
  }
  // At the input's own rate the loop is copied, not resampled.
  if (plan.loop && plan.in_rate != plan.out_rate) {
    report.loop_cents =
        loop_cents(loop_length(*plan.loop), plan.in_rate, plan.out_rate, plan.loop_repeats);
  }
  return report;
}

}  // namespace rondo
