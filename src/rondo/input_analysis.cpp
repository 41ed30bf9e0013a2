#include "rondo/input_analysis.hpp"

#include "base/number_text.hpp"
#include "rondo/rondo_error.hpp"
#include "rondo/rondo_messages.hpp"
#include "text/messages.hpp"
#include "wave/riff_header.hpp"
#include "wave/smpl_chunk.hpp"

namespace rondo {

namespace {

void print_loop_address(std::FILE* console, std::uint32_t loop_address) {
  print(console, fill(rondo_messages::loop_address, {number_at("address", loop_address, 16)}));
}

}  // namespace

chunk_index open_wave(input_stream& in) {
  if (!is_riff_wave(in)) {
    report_error(error_code::not_wave);
  }
  return index_chunks(in);
}

wave_format read_format(input_stream& in, const chunk_index& chunks) {
  const std::optional<wave_format> format = read_fmt_chunk(in, chunks);
  if (!format) {
    report_error(error_code::no_fmt_chunk);
  }
  return *format;
}

// The sampler chunk is looked at only once the format is accepted, and the loop in force is
// announced behind its message, so that the messages come in the order of the checks. Each
// stage reports what the walk met on its own way: a walk cut short before the format chunk's
// fields is reported by the format, one before the sampler chunk by the sampler chunk.
input_analysis analyse_input(input_stream& in, std::optional<std::uint32_t> command_line_loop,
                             std::FILE* console) {
  const chunk_index chunks = open_wave(in);
  const accepted_format format = accept_format(read_format(in, chunks));
  const sampler_chunk sampler = read_sampler_chunk(in, chunks, !command_line_loop);
  if (sampler.ignored) {
    print(console, rondo_messages::smpl_invalid);
  }
  const std::optional<std::uint32_t> loop = command_line_loop ? command_line_loop : sampler.loop;
  if (loop) {
    print_loop_address(console, *loop);
  }
  return {format, loop, chunks};
}

std::uint32_t find_samples(input_stream& in, const chunk_index& chunks) {
  const std::optional<std::uint32_t> size = find_data_chunk(in, chunks);
  if (!size) {
    report_error(error_code::no_data_chunk);
  }
  return *size;
}

}  // namespace rondo
