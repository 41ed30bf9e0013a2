#include "rondo/input_analysis.hpp"

#include "util/messages.hpp"
#include "util/number_text.hpp"
#include "wave/riff_header.hpp"
#include "wave/smpl_chunk.hpp"

namespace rondo {

namespace {

void print_loop_address(std::FILE* console, std::uint32_t loop_address) {
  print(console, messages::loop_address_prefix);
  print(console, number_text(loop_address, 16));
  print(console, messages::loop_address_suffix);
}

}  // namespace

// The sampler chunk is looked at only once the format is accepted, and the loop in force is
// announced behind its message, so that the messages come in the order of the checks.
input_analysis analyse_input(input_stream& in, std::optional<std::uint32_t> command_line_loop,
                             std::FILE* console) {
  check_riff_header(in);
  const accepted_format format = accept_format(read_fmt_chunk(in));
  const sampler_chunk sampler = read_sampler_chunk(in, !command_line_loop);
  if (sampler.ignored) {
    print(console, messages::smpl_invalid);
  }
  const std::optional<std::uint32_t> loop = command_line_loop ? command_line_loop : sampler.loop;
  if (loop) {
    print_loop_address(console, *loop);
  }
  return {format, loop};
}

}  // namespace rondo
