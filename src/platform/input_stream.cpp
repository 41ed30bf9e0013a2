#include "platform/input_stream.hpp"

#include <algorithm>
#include <cstring>

#include "platform/input_file.hpp"

namespace rondo {

namespace {

constexpr std::size_t buffer_size = std::size_t{64} * 1024;

}  // namespace

// A read error is treated like the end of the file, as a C stream does, and remembered.
std::size_t input_stream::read_some(std::uint8_t* into, std::size_t count) {
  return input_file::read_some(descriptor_, into, count, read_failed_);
}

input_stream::input_stream(int descriptor)
    : descriptor_(descriptor),
      buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(buffer_size)) {
  begin_ = next_ = end_ = buffer_.get();
}

input_stream::input_stream(std::span<const std::uint8_t> bytes)
    : begin_(bytes.data()),
      next_(bytes.data()),
      end_(bytes.data() + bytes.size()),
      end_offset_(bytes.size()) {}

input_stream::~input_stream() {
  close();
}

void input_stream::close() {
  if (descriptor_ >= 0) {
    input_file::close(descriptor_);
    descriptor_ = -1;
  }
}

bool input_stream::refill() {
  if (descriptor_ < 0) {
    at_end_ = true;
    return false;
  }
  std::uint8_t* const start = buffer_.get();
  const std::size_t got = read_some(start, buffer_size);
  begin_ = next_ = start;
  end_ = start + got;
  end_offset_ += got;
  if (got == 0) {
    at_end_ = true;
    return false;
  }
  return true;
}

std::size_t input_stream::read(std::span<std::uint8_t> into) {
  std::size_t done = std::min(into.size(), static_cast<std::size_t>(end_ - next_));
  if (done > 0) {
    std::memcpy(into.data(), next_, done);
    next_ += done;
  }
  while (done < into.size()) {
    const std::size_t wanted = into.size() - done;
    if (descriptor_ >= 0 && wanted >= buffer_size) {
      // Large blocks go straight into the caller's memory.
      const std::size_t got = read_some(into.data() + done, wanted);
      end_offset_ += got;
      // The buffer holds none of the bytes before end_offset_ any more.
      begin_ = next_ = end_;
      if (got == 0) {
        at_end_ = true;
        break;
      }
      done += got;
      continue;
    }
    if (!refill()) {
      break;
    }
    const std::size_t taken = std::min(wanted, static_cast<std::size_t>(end_ - next_));
    std::memcpy(into.data() + done, next_, taken);
    next_ += taken;
    done += taken;
  }
  return done;
}

std::uint64_t input_stream::position() const {
  return end_offset_ - static_cast<std::uint64_t>(end_ - next_);
}

std::uint64_t input_stream::length() const {
  if (descriptor_ < 0) {
    return end_offset_;
  }
  return input_file::length(descriptor_).value_or(end_offset_);
}

std::uint64_t input_stream::bytes_left() {
  const auto buffered = static_cast<std::uint64_t>(end_ - next_);
  const std::uint64_t size = length();
  const std::uint64_t here = position();
  return std::max(buffered, size > here ? size - here : 0);
}

bool input_stream::has_at_least(std::uint64_t count) {
  return static_cast<std::uint64_t>(end_ - next_) >= count || bytes_left() >= count;
}

bool input_stream::skip(std::uint64_t count) {
  const auto buffered = static_cast<std::uint64_t>(end_ - next_);
  if (count <= buffered) {
    next_ += count;
    return true;
  }
  if (!has_at_least(count)) {
    next_ = end_;
    at_end_ = true;
    return false;
  }
  // The bytes are known to be there: seek over them instead of reading them.
  const std::uint64_t target = position() + count;
  if (!input_file::seek(descriptor_, target)) {
    next_ = end_;
    at_end_ = true;
    return false;
  }
  next_ = end_ = begin_;
  end_offset_ = target;
  return true;
}

void input_stream::rewind() {
  if (!seek(0)) {
    // Nothing can be read from a stream that cannot go back to its start.
    close();
  }
}

bool input_stream::seek(std::uint64_t offset) {
  const bool in_memory = buffer_ == nullptr;
  if (descriptor_ < 0 && !in_memory) {
    return false;
  }
  // The bytes in the buffer stand from buffered_from to end_offset_: an offset among them
  // needs no call.
  const std::uint64_t buffered_from = end_offset_ - static_cast<std::uint64_t>(end_ - begin_);
  if (in_memory || (offset >= buffered_from && offset <= end_offset_)) {
    next_ = begin_ + (std::min(offset, end_offset_) - buffered_from);
    at_end_ = false;
    return true;
  }
  if (!input_file::seek(descriptor_, offset)) {
    return false;
  }
  begin_ = next_ = end_ = buffer_.get();
  end_offset_ = offset;
  at_end_ = false;
  return true;
}

std::optional<file_identity> input_stream::identity() const {
  if (descriptor_ < 0) {
    return std::nullopt;
  }
  return identify(descriptor_);
}

std::unique_ptr<input_stream> open_input_file(const std::string& name) {
  return std::make_unique<input_stream>(input_file::open_regular(name));
}

}  // namespace rondo
