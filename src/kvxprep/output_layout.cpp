#include "kvxprep/output_layout.hpp"

#include <optional>

#include "base/little_endian.hpp"
#include "kvx/header.hpp"
#include "kvx/header_layout.hpp"
#include "wave/wave_header.hpp"

namespace rondo {

std::vector<std::uint8_t> output_header(const prep_plan& plan, bool wave) {
  const output_shape shape = shape_of(plan);
  const auto data_size = static_cast<std::uint32_t>(output_data_size(plan));
  const auto bits = static_cast<std::uint8_t>(plan.width);
  const std::optional<std::uint32_t> loop =
      shape.loop_start ? std::optional(static_cast<std::uint32_t>(*shape.loop_start))
                       : std::nullopt;
  if (wave) {
    return make_wave_header(
        {bits, plan.out_rate, data_size, static_cast<std::uint32_t>(shape.frames), loop});
  }
  // Only this path needs the output rate to have a kvx rate code; a WAVE header stores the rate
  // itself.
  const kvx_header kvx =
      make_header(fields_for(bits, *rate_code_for(plan.out_rate), data_size, loop));
  return {kvx.begin(), kvx.end()};
}

std::uint64_t output_data_size(const prep_plan& plan) {
  return shape_of(plan).frames * bytes_per_sample(plan.width);
}

bool output_padded(const prep_plan& plan, bool wave) {
  return wave && output_data_size(plan) % 2 == 1;
}

bool output_fits(const prep_plan& plan, bool wave) {
  const std::uint64_t data_size = output_data_size(plan);
  if (data_size > largest_32bit_size) {
    return false;
  }
  const wave_layout layout{static_cast<std::uint16_t>(plan.width), plan.out_rate, 0, 0,
                           shape_of(plan).loop_start};
  // The body and its pad byte are added here in 64 bits, so a sum past the limit is seen instead
  // of wrapping.
  return !wave || riff_size_of(layout) + data_size + data_size % 2 <= largest_32bit_size;
}

std::uint64_t smallest_header_size(bool wave) {
  // Any rate and width give the same header bytes: only the loop adds to them.
  const std::uint32_t rate = accepted_rates.front();
  const prep_plan plan{.in_rate = rate,
                       .out_rate = rate,
                       .width = sample_width::bits16,
                       .channels = 1,
                       .channel = std::nullopt,
                       .frames = 1,
                       .loop = std::nullopt,
                       .loop_repeats = 1,
                       .gain = 1.0,
                       .normalize = false,
                       .exact = false};
  return output_header(plan, wave).size();
}

std::uint64_t output_size(const prep_plan& plan, bool wave) {
  // Building the real header to measure it keeps this total right whether or not there is a loop.
  return output_header(plan, wave).size() + output_data_size(plan) +
         (output_padded(plan, wave) ? 1 : 0);
}

}  // namespace rondo
