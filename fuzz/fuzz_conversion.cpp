// Drives one whole run of RONDO per input (command line, analysis, data chunk search, header
// and transfer) on a real file in a private temporary folder, and checks what the run
// promises:
// - a run that fails leaves no output and its input unchanged;
// - a run that succeeds leaves an output of exactly 256 + data_size bytes whose header agrees
//   with the input and whose body is the input's data chunk, converted, byte for byte.
// The data chunk is found again by a walk of this file's own, so that a wrong walk in the
// program cannot agree with itself.
//
// Input layout: a first byte with its top bit set is followed by (first byte & 0x1F) bytes of
// loop-address text, then the WAVE file. Any other first byte means no loop argument, and the
// WAVE file follows it.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.hpp"
#include "fuzz_workspace.hpp"
#include "kvx/header_layout.hpp"
#include "rondo/command_line.hpp"
#include "rondo/conversion_run.hpp"

namespace {

using namespace rondo::fuzz;
using rondo::kvx_header_size;

struct fuzz_input {
  std::optional<std::string> loop_text;
  std::span<const std::uint8_t> wave;
};

fuzz_input split(std::span<const std::uint8_t> data) {
  if (data.empty()) {
    return {};
  }
  if ((data[0] & 0x80) == 0) {
    return {std::nullopt, data.subspan(1)};
  }
  const std::size_t length = std::min<std::size_t>(data[0] & 0x1F, data.size() - 1);
  std::string text(data.begin() + 1, data.begin() + 1 + static_cast<std::ptrdiff_t>(length));
  // An argument of a real command line ends at its first zero byte.
  text.resize(std::min(text.size(), text.find('\0')));
  return {text, data.subspan(1 + length)};
}

std::uint32_t u32le(std::span<const std::uint8_t> at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

std::uint16_t u16le(std::span<const std::uint8_t> at) {
  return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

// Where the first "data" chunk's bytes start behind the RIFF header, chunk by chunk, with the
// pad byte behind every odd-sized chunk.
std::optional<std::size_t> data_offset(std::span<const std::uint8_t> wave) {
  std::uint64_t at = 12;
  while (at + 8 <= wave.size()) {
    const auto id = wave.subspan(static_cast<std::size_t>(at), 4);
    const std::uint32_t size = u32le(wave.subspan(static_cast<std::size_t>(at) + 4, 4));
    if (std::equal(id.begin(), id.end(), "data")) {
      return static_cast<std::size_t>(at + 8);
    }
    at += 8 + std::uint64_t{size} + size % 2;
  }
  return std::nullopt;
}

// The success invariants, from the input and the output alone.
void check_output(std::span<const std::uint8_t> wave, const std::optional<std::string>& loop_text,
                  const bytes& kvx) {
  const auto offset = data_offset(wave);
  require(offset.has_value(), "the input has a data chunk");
  const std::uint32_t data_size = u32le(wave.subspan(*offset - 4, 4));
  require(*offset + std::uint64_t{data_size} <= wave.size(), "the data chunk is complete");
  require(kvx.size() == kvx_header_size + std::uint64_t{data_size}, "output is 256 + data_size");

  const std::uint16_t bits = u16le(wave.subspan(34, 2));
  require(bits == 8 || bits == 16, "the input is 8 or 16 bits");
  require(std::equal(kvx.begin(), kvx.begin() + 3, "ZBK"), "the magic");
  require(kvx[3] == (bits == 8 ? 'P' : 'W') && kvx[4] == 0 && kvx[5] == 0, "the width");
  const std::uint32_t count = u16le(std::span(kvx).subspan(6, 2)) |
                              std::uint32_t{u16le(std::span(kvx).subspan(64, 2))} << 16;
  require(count == (bits == 8 ? data_size : data_size / 2), "the sample count");
  require(kvx[11] == rondo::rate_code_for(u32le(wave.subspan(24, 4))), "the rate code");
  const std::uint32_t loop = u16le(std::span(kvx).subspan(8, 2)) |
                             std::uint32_t{u16le(std::span(kvx).subspan(66, 2))} << 16;
  require(kvx[14] == rondo::loop_on || kvx[14] == rondo::loop_off, "the loop mode");
  if (loop_text) {
    require(kvx[14] == rondo::loop_on && loop == rondo::parse_loop_address(*loop_text),
            "the loop from the command line");
  }
  for (std::size_t at = 0; at < kvx_header_size; ++at) {
    require(rondo::is_field_byte(at) || kvx[at] == rondo::header_template[at],
            "the header's other bytes");
  }

  const auto body = wave.subspan(*offset, data_size);
  for (std::size_t i = 0; i < body.size(); ++i) {
    const auto expected = static_cast<std::uint8_t>(bits == 8 ? body[i] ^ 0x80 : body[i]);
    require(kvx[kvx_header_size + i] == expected, "the body is the data chunk, converted");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static workspace space;
  const fuzz_input input = split(std::span(data, size));
  const fs::path wave_path = space.dir / "in.wav";
  const fs::path kvx_path = space.dir / "in.kvx";
  write_file(wave_path, input.wave);
  std::error_code ignored;
  fs::remove(kvx_path, ignored);

  std::vector<std::string_view> arguments{wave_path.native()};
  if (input.loop_text) {
    arguments.emplace_back(*input.loop_text);
  }
  bool converted = false;
  try {
    rondo::run_conversion(rondo::parse_command_line(arguments), space.console);
    converted = true;
  } catch (const rondo::failure& error) {
    require(!rondo::error_message(error).empty(), "every failure has a message");
    require(rondo::exit_status(error) != 0, "every failure has a non-zero status");
  }
  const bytes after = read_file(wave_path);
  require(std::equal(after.begin(), after.end(), input.wave.begin(), input.wave.end()),
          "the input is unchanged");
  if (converted) {
    check_output(input.wave, input.loop_text, read_file(kvx_path));
  } else {
    require(!fs::exists(kvx_path), "a failed run leaves no output");
  }
  return 0;
}
