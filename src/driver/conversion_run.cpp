/*
 * Runs one conversion from start to end. The analysis and the chunk search must come first,
 * because the header and the transfer work from the state they leave behind.
 */
#include "driver/conversion_run.hpp"

#include "driver/messages.hpp"
#include "kvx/header.hpp"
#include "kvx/output_file.hpp"
#include "kvx/sample_transfer.hpp"
#include "wave/chunk_walk.hpp"
#include "wave/format_acceptance.hpp"

namespace rondo {

void run_conversion(const command_line& files, conversion_state& state, std::FILE* console) {
  const auto input = open_input_file(files.wave_file);
  analyse_input(*input, state, console);
  find_data_chunk(*input, state);
  output_file output(files.output_name, input->identity());
  // The sum is made in 64 bits, so a data_size near the 32-bit limit cannot wrap.
  output.reserve(kvx_header_size + std::uint64_t{state.data_size});
  write_header(output, state);
  transfer_samples(*input, output, state);
  output.close();
  input->close();
  print(console, messages::complete);
}

}  // namespace rondo
