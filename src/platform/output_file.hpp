#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "base/byte_sink.hpp"
#include "platform/file_identity.hpp"
#include "platform/placed_outputs.hpp"
#include "platform/temporary_kind.hpp"

namespace rondo {

// An output file being written. A regular file is written aside, in the folder of the final
// name, and put in place only when every write and the close have succeeded, so that a failed
// or interrupted run leaves an earlier output as it was and nothing else. Two cases are written
// in place: an output that is no regular file (a device, a FIFO, a pipe as /dev/stdout), and an
// existing file in a folder where no new file may be made; a failure there empties that file.
// On Windows every output is written aside, and a name that is no file on a disk is refused.
// Positioned writes work on every output: one that cannot seek keeps what comes from the first
// of them on in a scratch file and sends it at the close.
class output_file final : public byte_sink {
 public:
  enum class existing { replace, keep };

  // Prepares the named output, following a symbolic link to its target. An existing file is
  // replaced when the output is complete, or, with existing::keep, refused untouched (also when
  // the name is taken while the output is written). Refuses, before changing anything, a name
  // that denotes the input file itself. With a claim, one of the outputs of a run: refused, with
  // the run's text, where its name leads to a file that an earlier output of the run is, when
  // it is opened and again when it is put in place.
  output_file(std::string name, const std::optional<file_identity>& input,
              existing policy = existing::replace,
              temporary_kind temporary = temporary_kind::unnamed,
              const output_claim* claim = nullptr);

  void write(std::span<const std::uint8_t> bytes) override;
  void write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
  void reserve(std::uint64_t size) noexcept override;
  // Finishes the output and puts it in place. Without it the output is discarded.
  void close() override;

 private:
  std::unique_ptr<byte_sink> sink_;
};

// The operating system's side of output_file, one for each system.
std::unique_ptr<byte_sink> open_output(std::string name, const std::optional<file_identity>& input,
                                       output_file::existing policy, temporary_kind temporary,
                                       const output_claim* claim);

}  // namespace rondo
