#include "kvxinfo/wave_verdict.hpp"

#include <optional>
#include <string_view>

#include "base/failure.hpp"
#include "wave/format_search.hpp"
#include "wave/riff_layout.hpp"
#include "wording/container_text.hpp"
#include "wording/fit_text.hpp"

namespace rondo {

namespace {

// A file cut short before its format chunk ends holds none that could be judged: that is the
// answer for this file, not a failure of the run.
std::optional<format_found> format_of(input_stream& in) {
  try {
    return search_format(in);
  } catch (const failure&) {
    return std::nullopt;
  }
}

}  // namespace

std::string wave_verdict(input_stream& in) {
  using namespace container_messages;
  const std::optional<format_found> found = format_of(in);
  if (!found) {
    return std::string(wave_without_format.view());
  }
  const wave_format& format = found->format;
  const std::string parts = found_text({format.format_tag == linear_pcm, format.channel_count,
                                        format.bits_per_sample, format.sample_rate, found->ahead});
  if (parts.empty()) {
    return std::string(wave_file.view());
  }
  return fill(wave_for_kvxprep, {text_at("found", parts)});
}

}  // namespace rondo
