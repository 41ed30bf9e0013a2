#include "wording/fit_text.hpp"

#include <string_view>

namespace rondo {

std::string found_text(const plain_format& format) {
  using namespace fit_messages;
  const format_fit fit =
      rondo_format_fit(format.linear_pcm, format.channels, format.bits, format.sample_rate);
  std::string text;
  const auto part = [&text](std::string_view found) {
    if (!text.empty()) {
      text.append(separator.view());
    }
    text.append(found);
  };
  if (format.chunk_ahead) {
    // A chunk id is four bytes of any value; the line shows only printable ones.
    std::string id(*format.chunk_ahead);
    for (char& c : id) {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
        c = '?';
      }
    }
    part(fill(chunk_ahead, {text_at("id", id)}));
  }
  const bool extensible = format.extensible != extensible_samples::none;
  if (extensible) {
    part(format.extensible == extensible_samples::integer ? extensible_pcm.view()
                                                          : extensible_float.view());
  } else if (!fit.linear_pcm) {
    part(not_pcm.view());
  }
  if (extensible && fit.mono) {
    part(mono.view());
  } else if (!fit.mono) {
    part(fill(channels, {number_at("channels", format.channels)}));
  }
  if (extensible || !fit.width) {
    part(fill(bits, {number_at("bits", format.bits)}));
  }
  if (extensible || !fit.rate) {
    part(fill(hertz, {number_at("rate", format.sample_rate)}));
  }
  return text;
}

}  // namespace rondo
