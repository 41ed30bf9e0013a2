#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/file_identity.hpp"

namespace rondo {

// A buffered forward reader over a regular file or over bytes in memory. Its rules are those
// of a C byte stream: get() gives a byte or end_of_input, a block read delivers fewer bytes at
// the end, at_end() is set only by a read that found no further byte (a failed read counts as
// the end), and rewind() goes back to offset 0 and clears at_end().
class input_stream {
 public:
  static constexpr int end_of_input = -1;

  // Takes ownership of the descriptor, which must refer to a regular file.
  explicit input_stream(int descriptor);
  // Reads the bytes in place; they must outlive the stream.
  explicit input_stream(std::span<const std::uint8_t> bytes);
  ~input_stream();
  input_stream(const input_stream&) = delete;
  input_stream& operator=(const input_stream&) = delete;

  int get() {
    if (next_ == end_ && !refill()) {
      return end_of_input;
    }
    return *next_++;
  }

  // Reads up to into.size() bytes; returns how many were read.
  std::size_t read(std::span<std::uint8_t> into);

  // Moves count bytes forward if that many are left; otherwise leaves the stream at its end and
  // returns false.
  bool skip(std::uint64_t count);

  // Whether at least count bytes are left behind the current position.
  bool has_at_least(std::uint64_t count);

  void rewind();
  // Goes to any offset, back into the bytes already read or beyond them, as a library that
  // reads the file through the stream asks; past the end, the next read finds nothing. False
  // when the file cannot go there; the stream is then where it was.
  bool seek(std::uint64_t offset);
  // The offset of the next byte to be read.
  std::uint64_t position() const;
  bool at_end() const { return at_end_; }
  // Whether a read failed, where at_end() alone cannot tell it from the end of the file.
  bool read_failed() const { return read_failed_; }

  // The length of the whole input, as it is now.
  std::uint64_t length() const;

  // The file behind the stream; none for bytes in memory.
  std::optional<file_identity> identity() const;

  void close();

 private:
  bool refill();
  std::size_t read_some(std::uint8_t* into, std::size_t count);
  std::uint64_t bytes_left();

  int descriptor_ = -1;
  std::unique_ptr<std::uint8_t[]> buffer_;
  const std::uint8_t* begin_ = nullptr;
  const std::uint8_t* next_ = nullptr;
  const std::uint8_t* end_ = nullptr;
  std::uint64_t end_offset_ = 0;  // file offset of the byte behind end_
  bool at_end_ = false;
  bool read_failed_ = false;
};

// Opens the named file for reading; it must be a regular file, since it is read more than once.
// Anything else is reported as the input not found, with its cause.
std::unique_ptr<input_stream> open_input_file(const std::string& name);

}  // namespace rondo
