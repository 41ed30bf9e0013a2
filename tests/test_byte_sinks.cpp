// The outputs the formats write to, all alike: bytes in order, a stretch placed backwards, gaps
// that read as zero bytes, whether the sink is memory, a file written aside or (on POSIX systems)
// a pipe that cannot seek.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/memory_sink.hpp"
#include "platform/output_file.hpp"
#include "support/case_table.hpp"
#include "support/temp_dir.hpp"
#include "text/file_errors.hpp"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace rondo {
namespace {

using test::bytes;

// One call on a sink: a write at the end, or at an offset.
struct step {
  // An offset counts from the start of the output, not from the last write.
  std::optional<std::uint64_t> offset;  // none: write
  bytes data;
};

// The field made is the sink's whole content after closing, gaps included.
struct writes_case : test::named_case {
  std::vector<step> steps;
  bytes made;
};

// Working on the base type lets one table drive memory, file and pipe alike.
void run_steps(byte_sink& sink, const std::vector<step>& steps) {
  for (const step& s : steps) {
    if (s.offset) {
      sink.write_at(*s.offset, s.data);
    } else {
      sink.write(s.data);
    }
  }
}

// A plain write goes behind the furthest byte, not behind the last positioned one: after single
// bytes at 6 down to 2, the 7 lands at offset 7.
const std::vector<writes_case> writes_cases = {
    {{"InOrder"}, {{{}, {1, 2}}, {{}, {3}}, {3, {4, 5}}}, {1, 2, 3, 4, 5}},
    {{"BackwardsBehindAHeader"},
     {{{}, {9, 9}}, {6, {6}}, {5, {5}}, {4, {4}}, {3, {3}}, {2, {2}}, {{}, {7}}},
     {9, 9, 2, 3, 4, 5, 6, 7}},
    {{"GapsReadAsZero"}, {{{}, {1}}, {4, {4}}, {{}, {5}}, {8, {8}}}, {1, 0, 0, 0, 4, 5, 0, 0, 8}},
    {{"AStretchWrittenTwice"},
     {{{}, {1, 1}}, {5, {5, 5}}, {2, {2, 2, 2, 2}}},
     {1, 1, 2, 2, 2, 2, 5}},
    {{"PositionedFromTheStart"}, {{3, {3}}, {0, {0, 1, 2}}}, {0, 1, 2, 3}},
};

class SinkWrites : public test::temp_dir_test, public ::testing::WithParamInterface<writes_case> {};

TEST_P(SinkWrites, InMemory) {
  bytes held;
  memory_sink sink(held);
  run_steps(sink, GetParam().steps);
  sink.close();
  EXPECT_EQ(held, GetParam().made);
}

TEST_P(SinkWrites, ToAFileWrittenAside) {
  // The old file's 40 bytes outnumber any expected result, so a leftover tail would fail the
  // comparison.
  write_file("out.kvx", bytes(40, 0x5A));
  output_file sink(path("out.kvx").string(), std::nullopt);
  run_steps(sink, GetParam().steps);
  sink.close();
  EXPECT_EQ(read_file("out.kvx"), GetParam().made);
}

#ifndef _WIN32
// Everything the pipe holds up to now, without waiting.
bytes drain(int descriptor) {
  bytes got;
  std::uint8_t block[4096];
  // The write end stays open, so an empty pipe gives no end of file; the non-blocking read returns
  // -1 and ends the loop.
  for (ssize_t n; (n = ::read(descriptor, block, sizeof block)) > 0;) {
    got.insert(got.end(), block, block + n);
  }
  return got;
}

// Owns both ends of a pipe and offers the write end under a path, so output_file opens it by name
// like any file.
class PipeOutput {
 public:
  PipeOutput() {
    // Without O_NONBLOCK, drain would hang on an empty pipe.
    EXPECT_EQ(::pipe2(ends_, O_NONBLOCK | O_CLOEXEC), 0);
    name_ = "/dev/fd/" + std::to_string(ends_[1]);
  }
  ~PipeOutput() {
    ::close(ends_[0]);
    ::close(ends_[1]);
  }
  // A copy would close the same descriptors a second time.
  PipeOutput(const PipeOutput&) = delete;
  PipeOutput& operator=(const PipeOutput&) = delete;

  const std::string& name() const { return name_; }
  // Reading consumes: each call returns only what arrived since the call before.
  bytes sent() const { return drain(ends_[0]); }

 private:
  int ends_[2] = {-1, -1};
  std::string name_;
};

TEST_P(SinkWrites, IntoAPipe) {
  const PipeOutput pipe;
  output_file sink(pipe.name(), std::nullopt);
  run_steps(sink, GetParam().steps);
  sink.close();
  EXPECT_EQ(pipe.sent(), GetParam().made);
}
#endif

INSTANTIATE_TEST_SUITE_P(Writes, SinkWrites, ::testing::ValuesIn(writes_cases), test::case_name());

#ifndef _WIN32
// After 1 and 2 have gone out, the write at 4 starts the holding; 5 follows at offset 5, and the
// late write at 2 fills the gap before close sends 2, 3, 4, 5.
TEST(PipeSink, SendsInOrderWritesAtOnceAndHoldsTheRestFromTheFirstPositionedOne) {
  const PipeOutput pipe;
  output_file sink(pipe.name(), std::nullopt);
  sink.write(bytes{1, 2});
  EXPECT_EQ(pipe.sent(), (bytes{1, 2}));
  sink.write_at(4, bytes{4});
  sink.write(bytes{5});
  sink.write_at(2, bytes{2, 3});
  EXPECT_EQ(pipe.sent(), bytes{});
  sink.close();
  EXPECT_EQ(pipe.sent(), (bytes{2, 3, 4, 5}));
}

// Three bytes have left, so offset 1 is out of reach and write_at must throw, naming the output.
TEST(PipeSink, BytesAlreadySentCannotBeWrittenAgain) {
  const PipeOutput pipe;
  output_file sink(pipe.name(), std::nullopt);
  sink.write(bytes{1, 2, 3});
  try {
    sink.write_at(1, bytes{9});
    FAIL() << "a byte already sent was written again";
  } catch (const failure& error) {
    EXPECT_EQ(error.text, file_error_text(file_error::output_not_written, pipe.name()));
  }
}

TEST(PipeSink, AnUnfinishedOutputSendsNothingHeld) {
  const PipeOutput pipe;
  {
    // Leaving this block destroys the sink without close, so the byte held for offset 3, and the
    // gap before it, must not reach the pipe.
    output_file sink(pipe.name(), std::nullopt);
    sink.write(bytes{1});
    sink.write_at(3, bytes{3});
  }
  EXPECT_EQ(pipe.sent(), bytes{1});
}
#endif

}  // namespace
}  // namespace rondo
