// Drives kvx2wav on one kvx file per input, then RONDO on the WAVE file it wrote, and checks:
// - kvx2wav refuses exactly the files that the inspection finds invalid, and leaves no output;
// - for every valid file that RONDO could have made (no loop address stored without a loop),
//   RONDO gives the same kvx file back, byte for byte.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "base/failure.hpp"
#include "fuzz_workspace.hpp"
#include "kvx/kvx_inspection.hpp"
#include "kvx2wav/kvx_to_wave.hpp"
#include "rondo/command_line.hpp"
#include "rondo/conversion_run.hpp"

using namespace rondo::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static workspace space;
  const std::span<const std::uint8_t> kvx(data, size);
  const fs::path kvx_path = space.dir / "in.kvx";
  const fs::path wave_path = space.dir / "in.wav";
  write_file(kvx_path, kvx);
  std::error_code ignored;
  fs::remove(wave_path, ignored);

  const rondo::kvx_summary summary =
      rondo::inspect_kvx(kvx.first(std::min<std::size_t>(size, 256)), size);
  bool written = false;
  try {
    rondo::convert_kvx_to_wave({kvx_path.string(), wave_path.string(), true}, space.console);
    written = true;
  } catch (const rondo::failure& error) {
    // A valid body too long for a WAVE file lies within a header's length of the 32-bit limit.
    const bool refused = rondo::exit_status(error) == rondo::kvx2wav_refused;
    require(refused, "a valid kvx file in a writable folder converts");
    require(!summary.valid() || summary.body_length > 0xFFFFFF00u, "only invalid files refused");
  }
  require(written == summary.valid(), "kvx2wav converts exactly the valid files");
  require(written == fs::exists(wave_path), "an output exists only after success");
  if (!written || (!summary.loop_on() && summary.fields.loop_address != 0)) {
    return 0;
  }
  // RONDO writes its output beside the WAVE file, under the kvx file's own name.
  fs::remove(kvx_path);
  const std::string wave_name = wave_path.string();
  const std::vector<std::string_view> arguments{wave_name};
  rondo::run_conversion(rondo::parse_command_line(arguments), space.console);
  const bytes again = read_file(kvx_path);
  require(std::equal(again.begin(), again.end(), kvx.begin(), kvx.end()),
          "RONDO on kvx2wav's file gives the same kvx file");
  return 0;
}
