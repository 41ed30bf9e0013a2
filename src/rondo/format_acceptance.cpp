#include "rondo/format_acceptance.hpp"

#include "kvx/header_layout.hpp"
#include "rondo/rondo_error.hpp"
#include "wave/riff_layout.hpp"

namespace rondo {

accepted_format accept_format(const wave_format& format) {
  if (format.format_tag != linear_pcm) {
    report_error(error_code::not_linear_pcm);
  }
  if (format.channel_count != 1) {
    report_error(error_code::not_mono);
  }
  if (format.bits_per_sample != 8 && format.bits_per_sample != 16) {
    report_error(error_code::unsupported_width);
  }
  const auto code = rate_code_for(format.sample_rate);
  if (!code) {
    report_error(error_code::unsupported_rate);
  }
  return {static_cast<std::uint8_t>(format.bits_per_sample), *code};
}

}  // namespace rondo
