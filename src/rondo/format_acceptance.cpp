/*
 * Reduces a wave format to its sample width and rate code, or ends with the first check that
 * fails: a stereo file of 24 bits is reported as not mono, never for its width.
 */
#include "rondo/format_acceptance.hpp"

#include "kvx/format_rule.hpp"
#include "kvx/header_layout.hpp"
#include "rondo/rondo_error.hpp"
#include "wave/riff_layout.hpp"

namespace rondo {

accepted_format accept_format(const wave_format& format) {
  const format_fit fit = rondo_format_fit(format.format_tag == linear_pcm, format.channel_count,
                                          format.bits_per_sample, format.sample_rate);
  if (!fit.linear_pcm) {
    report_error(error_code::not_linear_pcm);
  }
  if (!fit.mono) {
    report_error(error_code::not_mono);
  }
  if (!fit.width) {
    report_error(error_code::unsupported_width);
  }
  if (!fit.rate) {
    report_error(error_code::unsupported_rate);
  }
  // Relies on the checks above: the width fits a byte and the rate has a code.
  return {static_cast<std::uint8_t>(format.bits_per_sample), *rate_code_for(format.sample_rate)};
}

}  // namespace rondo
