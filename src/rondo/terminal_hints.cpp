#include "rondo/terminal_hints.hpp"

#include <optional>

#include "base/failure.hpp"
#include "platform/input_stream.hpp"
#include "platform/terminal.hpp"
#include "program/message_choice.hpp"
#include "rondo/rondo_error.hpp"
#include "rondo/rondo_messages.hpp"
#include "text/messages.hpp"
#include "text/sentence.hpp"
#include "wave/format_search.hpp"
#include "wave/riff_layout.hpp"
#include "wording/fit_text.hpp"

namespace rondo {

namespace {

// The refusals that kvxprep may get past: the format, where it stands or what it holds.
bool kvxprep_may_convert(int status) {
  for (const error_code code :
       {error_code::no_fmt_chunk, error_code::not_linear_pcm, error_code::not_mono,
        error_code::unsupported_width, error_code::unsupported_rate}) {
    if (status == static_cast<int>(code)) {
      return true;
    }
  }
  return false;
}

extensible_samples extensible_of(std::optional<std::uint32_t> sub_format) {
  if (sub_format == linear_pcm) {
    return extensible_samples::integer;
  }
  return sub_format == ieee_float ? extensible_samples::floating : extensible_samples::none;
}

// What the file holds that RONDO refuses; empty when it cannot be read again or holds nothing
// kvxprep could get past.
std::string found_in(const std::string& wave_file) {
  // The file was read a moment ago; if it cannot be read now, the hint is only left out.
  try {
    const auto input = open_input_file(wave_file);
    const std::optional<format_found> found = search_format(*input);
    if (!found) {
      return {};
    }
    const wave_format& format = found->format;
    return found_text({format.format_tag == linear_pcm, format.channel_count,
                       format.bits_per_sample, format.sample_rate, found->ahead,
                       extensible_of(found->sub_format)});
  } catch (const failure&) {
    return {};
  }
}

}  // namespace

void hint_after_refusal(std::FILE* diagnostics, const std::string& wave_file, int status) {
  if (!kvxprep_may_convert(status) || !is_terminal(diagnostics)) {
    return;
  }
  const message_language_scope language(companion_language());
  const message_encoding_scope encoding(companion_encoding(nullptr));
  // A command that would not give kvxprep this very file is no hint.
  const std::optional<std::string> word = pasteable_name(wave_file);
  const std::string found = word ? found_in(wave_file) : std::string();
  if (found.empty()) {
    return;
  }
  print(diagnostics,
        fill(rondo_messages::hint_refusal, {text_at("found", found), text_at("name", *word)}));
}

void hint_loop_past_end(std::FILE* diagnostics, std::uint32_t loop_address,
                        std::uint32_t sample_count) {
  if (loop_address < sample_count || !is_terminal(diagnostics)) {
    return;
  }
  const message_language_scope language(companion_language());
  const message_encoding_scope encoding(companion_encoding(nullptr));
  print(diagnostics, fill(rondo_messages::hint_loop_past_end,
                          {number_at("address", loop_address), number_at("count", sample_count)}));
}

}  // namespace rondo
