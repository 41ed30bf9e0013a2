/*
 * Judges whether an input can be converted and fills the conversion state on the way.
 * analyse_input takes header, format chunk and sampler chunk from one stream in that order, and
 * its tests use the fields that read_fmt_chunk stored. The tests run from tag to rate, so an input
 * with several faults is reported for the first.
 */
#include "wave/format_acceptance.hpp"

#include "driver/error_reporter.hpp"
#include "driver/messages.hpp"
#include "driver/number_text.hpp"
#include "wave/riff_header.hpp"
#include "wave/smpl_chunk.hpp"

namespace rondo {

namespace {

constexpr std::uint16_t linear_pcm = 1;

void print_loop_address(std::FILE* console, std::uint32_t loop_address) {
  print(console, messages::loop_address_prefix);
  print(console, number_text(loop_address, 16));
  print(console, messages::loop_address_suffix);
}

}  // namespace

std::optional<std::uint16_t> rate_code_for(std::uint32_t sample_rate) {
  // A rate of 22050 gives code 2, while 22051 matches no entry.
  for (const rate_entry& entry : rate_code_table) {
    if (entry.sample_rate == sample_rate) {
      return entry.rate_code;
    }
  }
  return std::nullopt;
}

void analyse_input(input_stream& in, conversion_state& state, std::FILE* console) {
  check_riff_header(in, state);
  read_fmt_chunk(in, state);
  if (state.format_tag != linear_pcm) {
    report_error(error_code::not_linear_pcm);
  }
  if (state.channel_count != 1) {
    report_error(error_code::not_mono);
  }
  if (state.bits_per_sample == 8) {
    state.is_16bit = 0;
  } else if (state.bits_per_sample == 16) {
    state.is_16bit = 1;
  } else {
    report_error(error_code::unsupported_width);
  }
  const auto code = rate_code_for(state.sample_rate);
  if (!code) {
    report_error(error_code::unsupported_rate);
  }
  // Relies on report_error not returning, since an empty code must not be dereferenced.
  state.rate_code = *code;
  // After the sampler chunk, so that a loop found there is announced too.
  read_smpl_loop(in, state, console);
  if (state.loop_mode != loop_off) {
    print_loop_address(console, state.loop_address);
  }
}

}  // namespace rondo
