#include "kvxprep/conversion_measures.hpp"

#include "kvxprep/prep_messages.hpp"

namespace rondo {

namespace {

// A loop's seam at the output rate above this is worth a warning: the two sides of the wrap
// differ by more than the loop's own level, a thump once a repeat. An evolving tone (vibrato, a
// slow decay) reads -10 dB from a smooth loop, so a lower bound names loops that play well.
constexpr double rough_seam_db = 0.0;
// A step at the wrap above this is a click: the wrap bends twice as sharply as the loop does
// anywhere but in its rarest moments.
constexpr double clicking_step_db = 6.0;

}  // namespace

conversion_measures::conversion_measures(const prep_plan& plan) {
  if (const auto start = shape_of(plan).loop_start) {
    seam.emplace(plan.out_rate, *start, shape_of(plan).frames - 1);
    step.emplace(*start, shape_of(plan).frames - 1);
  }
}

void conversion_measures::add_written(std::uint64_t first, std::span<const std::int16_t> levels) {
  if (step) {
    step->add_at(first, levels);
  }
}

void conversion_measures::add(std::uint64_t first, std::span<const double> samples,
                              std::span<const double> gained, bool count_clips) {
  if (seam) {
    seam->add_at(first, samples);
  }
  if (count_clips) {
    clips.add(gained);
  }
}

void conversion_measures::add_warnings(const std::string& input, bool crossfaded,
                                       std::vector<std::string>& warnings) const {
  const std::optional<double> seam_db = seam ? seam->seam_db() : std::nullopt;
  if (seam_db && *seam_db > rough_seam_db) {
    warnings.push_back(prep_messages::rough_seam(input, *seam_db, crossfaded));
  }
  const std::optional<double> step_db = step ? step->click_db() : std::nullopt;
  if (step_db && *step_db > clicking_step_db) {
    warnings.push_back(prep_messages::clicking_step(input, *step_db, crossfaded));
  }
  if (clips.clipped() > 0) {
    warnings.push_back(
        prep_messages::clipped(input, clips.clipped(), clips.peak_dbfs().value_or(0.0)));
  }
}

}  // namespace rondo
