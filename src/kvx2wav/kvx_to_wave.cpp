#include "kvx2wav/kvx_to_wave.hpp"

#include <array>
#include <cstdint>

#include "driver/command_line.hpp"
#include "driver/conversion_state.hpp"
#include "driver/messages.hpp"
#include "kvx/kvx_messages.hpp"
#include "kvx/kvx_problem_text.hpp"
#include "kvx/output_file.hpp"
#include "kvx/sample_transfer.hpp"
#include "kvx2wav/kvx2wav_messages.hpp"
#include "wave/wave_header.hpp"

namespace rondo {

namespace {

constexpr std::uint64_t largest_riff_size = 0xFFFFFFFF;

wave_layout layout_of(const kvx_summary& summary) {
  wave_layout layout;
  layout.bits = summary.bits;
  layout.sample_rate = summary.sample_rate.value_or(0);
  layout.data_size = static_cast<std::uint32_t>(summary.body_length);
  layout.sample_count = summary.sample_count;
  if (summary.loop_on()) {
    layout.loop_start = summary.loop_address;
  }
  return layout;
}

}  // namespace

std::string refusal_message(const kvx_refused& refusal) {
  if (refusal.too_large_for_wave) {
    return file_text(refusal.file_name, kvx2wav_messages::too_large);
  }
  std::string text = file_text(refusal.file_name, kvx_messages::not_valid);
  for (const kvx_problem& problem : refusal.summary.problems) {
    text.append(kvx_messages::error_prefix.view()).append(describe_problem(problem)).append("\n");
  }
  return text;
}

void convert_kvx_to_wave(const kvx2wav_command& command, std::FILE* console) {
  const auto input = open_input_file(command.kvx_file);
  const kvx_summary summary = read_kvx_summary(*input);
  if (!summary.valid()) {
    throw kvx_refused{command.kvx_file, summary};
  }
  const wave_layout layout = layout_of(summary);
  if (riff_size_of(layout) > largest_riff_size) {
    throw kvx_refused{command.kvx_file, summary, true};
  }
  output_file output(
      command.wave_file, input->identity(),
      command.wave_file_named ? output_file::existing::replace : output_file::existing::keep);
  const std::vector<std::uint8_t> header = make_wave_header(layout);
  output.reserve(header.size() + std::uint64_t{layout.data_size} + layout.data_size % 2);
  output.write(header);
  // The body goes back the way RONDO brought it: 8-bit samples have their top bit flipped
  // again, 16-bit samples are copied.
  conversion_state state;
  state.data_size = layout.data_size;
  state.is_16bit = layout.bits == 16 ? 1 : 0;
  transfer_samples(*input, output, state);
  if (layout.data_size % 2 == 1) {
    output.write(std::array<std::uint8_t, 1>{0});
  }
  output.close();
  input->close();
  print(console, messages::complete);
}

}  // namespace rondo
