#include "kvx/format_fit_text.hpp"

#include "kvx/kvx_messages.hpp"
#include "util/number_text.hpp"

namespace rondo {

std::string found_text(const plain_format& format) {
  using namespace kvx_messages;
  const format_fit fit =
      rondo_format_fit(format.linear_pcm, format.channels, format.bits, format.sample_rate);
  std::string text;
  const auto part = [&text](std::string_view first, std::string_view second = {}) {
    if (!text.empty()) {
      text.append(found_separator.view());
    }
    text.append(first).append(second);
  };
  if (format.chunk_ahead) {
    // A chunk id is four bytes of any value; the line shows only printable ones.
    std::string id(*format.chunk_ahead);
    for (char& c : id) {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
        c = '?';
      }
    }
    part(found_chunk_ahead_prefix.view(), id + std::string(found_chunk_ahead_suffix.view()));
  }
  const bool extensible = format.extensible != extensible_samples::none;
  if (extensible) {
    part(format.extensible == extensible_samples::linear_pcm ? found_extensible_pcm.view()
                                                             : found_extensible_float.view());
  } else if (!fit.linear_pcm) {
    part(found_not_pcm.view());
  }
  if (extensible && fit.mono) {
    part(found_mono.view());
  } else if (!fit.mono) {
    part(number_text(format.channels), found_channels.view());
  }
  if (extensible || !fit.width) {
    part(number_text(format.bits), found_bits.view());
  }
  if (extensible || !fit.rate) {
    part(number_text(format.sample_rate), found_hertz.view());
  }
  return text;
}

}  // namespace rondo
