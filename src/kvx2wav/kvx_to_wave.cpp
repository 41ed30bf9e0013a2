#include "kvx2wav/kvx_to_wave.hpp"

#include <array>
#include <cstdint>
#include <optional>

#include "base/little_endian.hpp"
#include "kvx/body_encoding.hpp"
#include "kvx/header_layout.hpp"
#include "kvx/sample_transfer.hpp"
#include "kvx2wav/kvx2wav_messages.hpp"
#include "platform/file_identity.hpp"
#include "platform/input_stream.hpp"
#include "platform/output_file.hpp"
#include "program/companion_input.hpp"
#include "program/companion_prologue.hpp"
#include "text/file_errors.hpp"
#include "text/messages.hpp"
#include "wave/sound_container.hpp"
#include "wave/wave_header.hpp"
#include "wording/container_text.hpp"
#include "wording/kvx_problem_text.hpp"

namespace rondo {

namespace {

// The body up to the loop's end, and the loop again `repeat` more times.
struct playback {
  std::uint64_t first_part;  // bytes of the body written first
  std::uint64_t loop_at;     // the loop's first byte in the body
  std::uint64_t loop_bytes;  // 0: nothing is repeated
  std::uint32_t repeat;
};

playback playback_of(const kvx_summary& summary, std::uint32_t repeat) {
  const kvx_fields& fields = summary.fields;
  const std::uint64_t width = kvx_sample_bytes(fields.bits);
  if (repeat == 0 || !summary.loop_on() || fields.loop_address >= fields.sample_count) {
    return {summary.body_length, 0, 0, 0};
  }
  // Whole samples only, so that every repeat starts on one.
  return {fields.sample_count * width, fields.loop_address * width,
          (std::uint64_t{fields.sample_count} - fields.loop_address) * width, repeat};
}

// The data's size, or none when it passes what a WAVE file can hold.
std::optional<std::uint32_t> data_size_of(const playback& play) {
  const std::uint64_t room = largest_32bit_size - play.first_part;
  if (play.first_part > largest_32bit_size ||
      (play.loop_bytes > 0 && play.repeat > room / play.loop_bytes)) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(play.first_part + play.repeat * play.loop_bytes);
}

wave_layout layout_of(const kvx_summary& summary, const playback& play, std::uint32_t data_size) {
  wave_layout layout;
  layout.bits = summary.fields.bits;
  layout.sample_rate = summary.sample_rate.value_or(0);
  layout.data_size = data_size;
  layout.sample_count = static_cast<std::uint32_t>(summary.fields.sample_count +
                                                   (play.loop_bytes * play.repeat) /
                                                       kvx_sample_bytes(summary.fields.bits));
  // A repeated loop is heard in the audio itself; a sampler chunk would loop it once more.
  if (summary.loop_on() && play.repeat == 0) {
    layout.loop_start = summary.fields.loop_address;
  }
  return layout;
}

}  // namespace

std::string invalid_kvx_message(std::string_view file_name, const kvx_summary& summary) {
  std::string text = fill(kvx_messages::not_valid, {name_at("file", file_name)});
  for (const kvx_problem& problem : summary.problems) {
    text.append(fill(kvx_messages::problem, {text_at("problem", describe_problem(problem))}));
  }
  return text;
}

std::string other_format_message(std::string_view file_name, sound_container container) {
  return fill(kvx_messages::not_valid, {name_at("file", file_name)})
      .append(fill(kvx_messages::problem, {text_at("problem", describe_container(container))}));
}

std::string too_large_message(std::string_view file_name) {
  return fill(kvx2wav_messages::too_large, {name_at("file", file_name)});
}

void convert_kvx_to_wave(const kvx2wav_command& command, std::FILE* console) {
  const auto input = open_input_naming_cause(command.kvx_file);
  const kvx_head head = read_kvx_head(*input);
  if (const auto container = sound_container_of(head.view())) {
    report_failure(kvx2wav_refused, other_format_message(command.kvx_file, *container));
  }
  const kvx_summary summary = inspect_kvx(head.view(), input->length());
  if (!summary.valid()) {
    report_failure(kvx2wav_refused, invalid_kvx_message(command.kvx_file, summary));
  }
  const playback play = playback_of(summary, command.repeat);
  const std::optional<std::uint32_t> data_size = data_size_of(play);
  if (!data_size) {
    report_failure(kvx2wav_refused, too_large_message(command.kvx_file));
  }
  const wave_layout layout = layout_of(summary, play, *data_size);
  if (riff_size_of(layout) > largest_32bit_size) {
    report_failure(kvx2wav_refused, too_large_message(command.kvx_file));
  }
  output_file output(
      command.wave_file, input->identity(),
      command.wave_file_named ? output_file::existing::replace : output_file::existing::keep);
  const std::vector<std::uint8_t> header = make_wave_header(layout);
  output.reserve(header.size() + std::uint64_t{layout.data_size} + layout.data_size % 2);
  output.write(header);
  // The body goes back the way RONDO brought it: 8-bit samples have their top bit flipped
  // again, 16-bit samples are copied.
  transfer_samples(*input, output, static_cast<std::uint32_t>(play.first_part),
                   summary.fields.bits);
  // Each repeat reads the loop again from the file, so memory stays that of one block.
  for (std::uint32_t n = 0; n < play.repeat; ++n) {
    input->rewind();
    if (!input->skip(kvx_header_size + play.loop_at)) {
      report_premature_end();
    }
    transfer_samples(*input, output, static_cast<std::uint32_t>(play.loop_bytes),
                     summary.fields.bits);
  }
  if (layout.data_size % 2 == 1) {
    output.write(std::array<std::uint8_t, 1>{0});
  }
  output.close();
  input->close();
  print(console, messages::complete);
}

namespace {

constexpr companion kvx2wav{.name = "kvx2wav",
                            .usage = [] { return std::string(kvx2wav_messages::usage.view()); },
                            .help_adds_common_options = true,
                            .usage_status = kvx2wav_usage};

// Where the wave goes to standard output itself (/dev/stdout, or the file it is redirected to),
// the messages go to standard error instead, never into the data.
std::FILE* messages_for(const kvx2wav_command& command, std::FILE* console) {
  const std::optional<file_identity> output = identify_named(command.wave_file);
  return output && output == identify(console) ? stderr : console;
}

companion_reading<kvx2wav_command> read_command(std::span<const std::string_view> arguments) {
  return reading_of(parse_kvx2wav_command(arguments), kvx2wav.name);
}

}  // namespace

int run_kvx2wav(std::span<const std::string_view> arguments, std::FILE* console) {
  return run_companion(kvx2wav, arguments, console, stderr, read_command,
                       [console](const kvx2wav_command& command) {
                         std::FILE* const messages = messages_for(command, console);
                         try {
                           convert_kvx_to_wave(command, messages);
                         } catch (const failure& error) {
                           print(messages, error_message(error));
                           return exit_status(error);
                         }
                         return 0;
                       });
}

}  // namespace rondo
