#pragma once

#include <cstdint>
#include <span>

namespace rondo {

// Where the formats put the bytes they make. The formats know nothing of files, platforms or
// memory: the output file of either system and the in-memory sink of the tests stand behind it.
//
// A sink's size is one past the last byte written. write appends at the size; write_at puts
// bytes at any offset, growing the size where they reach past it (a stretch made backwards, such
// as the audio before a loop, is placed with it); a gap left unwritten reads as zero bytes. Both
// report their failure as the one failure type. close finishes the output: only then does it
// count as made.
class byte_sink {
 public:
  virtual ~byte_sink() = default;

  virtual void write(std::span<const std::uint8_t> bytes) = 0;
  virtual void write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
  // Tells the sink how large the output will grow. Only a hint: a failure (no space, a size
  // limit, no support) is left for the writes to report.
  virtual void reserve(std::uint64_t size) noexcept = 0;
  virtual void close() = 0;

 protected:
  byte_sink() = default;
  byte_sink(const byte_sink&) = default;
  byte_sink& operator=(const byte_sink&) = default;
};

}  // namespace rondo
