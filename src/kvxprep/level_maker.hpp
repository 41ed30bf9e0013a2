#pragma once

#include <cstdint>
#include <span>

#include "kvxprep/conversion_measures.hpp"
#include "kvxprep/prep_plan.hpp"
#include "kvxprep/work_buffers.hpp"
#include "sound/dither.hpp"

namespace rondo {

// The converted samples on their way out: the gain, then the dither at their place in the
// output, measured on the way. The streamed and the looped paths make their levels alike and
// differ only in the order they write them, so both make them here.
class level_maker {
 public:
  level_maker(const prep_plan& plan, double gain, conversion_measures& measures,
              work_buffers& work);

  // The levels of output frames [first, first + samples.size()), valid until the next call.
  std::span<const std::int16_t> levels_at(std::uint64_t first, std::span<const double> samples);

 private:
  std::span<const double> gained(std::span<const double> samples);

  tpdf_quantiser quantiser_;
  double gain_;
  // A normalised conversion peaks below full scale.
  bool count_clips_;
  conversion_measures& measures_;
  work_buffers& work_;
};

}  // namespace rondo
