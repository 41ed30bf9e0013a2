#include "kvxprep/exact_copy.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/full_scale.hpp"
#include "sound/dither.hpp"

namespace rondo {

ended_at copy_exact(sound_input& in, const prep_plan& plan, body_writer& out,
                    const std::optional<faded_tail>& fade, conversion_measures& measures,
                    work_buffers& work) {
  tpdf_quantiser quantiser(plan.width);
  std::vector<double> values;
  std::vector<std::int16_t> faded_levels;
  std::uint64_t position = 0;
  const auto copy = [&](std::span<std::int16_t> block) {
    if (measures.seam || fade) {
      values.resize(block.size());
      for (std::size_t i = 0; i < block.size(); ++i) {
        values[i] = static_cast<double>(block[i]) / full_scale_16;
      }
      if (fade) {
        fade->lay_over(position, values);
      }
      measures.add(position, values, values, false);
    }
    if (plan.width == sample_width::bits8) {
      for (std::int16_t& level : block) {
        level = static_cast<std::int16_t>(level >> 8);
      }
    }
    if (fade && position + block.size() > fade->first()) {
      const auto from = static_cast<std::size_t>(std::max(position, fade->first()) - position);
      faded_levels.resize(block.size() - from);
      quantiser.quantise_at(position + from, std::span(values).subspan(from), faded_levels);
      std::ranges::copy(faded_levels, block.begin() + static_cast<std::ptrdiff_t>(from));
    }
    measures.add_written(position, block);
    out.write(block);
    position += block.size();
  };
  return short_of(plan, read_mono_levels(in, plan, work, copy));
}

}  // namespace rondo
