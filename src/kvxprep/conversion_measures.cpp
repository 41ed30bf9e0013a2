#include "kvxprep/conversion_measures.hpp"

#include "kvxprep/prep_messages.hpp"

namespace rondo {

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

wrap_figures conversion_measures::figures() const {
  return {seam ? seam->seam_db() : std::nullopt, step ? step->click_db() : std::nullopt};
}

void conversion_measures::add_warnings(const std::string& input, bool crossfaded,
                                       std::vector<std::string>& warnings) const {
  const auto [seam_db, step_db] = figures();
  if (seam_db && *seam_db > rough_seam_db) {
    warnings.push_back(prep_messages::rough_seam(input, *seam_db, crossfaded));
  }
  if (step_db && *step_db > clicking_step_db) {
    warnings.push_back(prep_messages::clicking_step(input, *step_db, crossfaded));
  }
  if (clips.clipped() > 0) {
    warnings.push_back(
        prep_messages::clipped(input, clips.clipped(), clips.peak_dbfs().value_or(0.0)));
  }
}

}  // namespace rondo
