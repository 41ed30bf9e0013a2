#include <gtest/gtest.h>

#include "support/case_table.hpp"

#include <filesystem>
#include <ostream>
#include <string>

#include "base/memory_sink.hpp"
#include "kvx/body_encoding.hpp"
#include "kvx/header.hpp"
#include "kvx/sample_transfer.hpp"
#include "platform/output_file.hpp"
#include "support/error_of.hpp"
#include "support/kvx_bytes.hpp"
#include "support/platform.hpp"
#include "support/temp_dir.hpp"
#include "support/wave_builder.hpp"
#include "text/file_errors.hpp"

#ifdef _WIN32
#include <windows.h>

#include <fstream>
#include <vector>

#include "platform/windows/interrupt.hpp"
#endif

namespace rondo {
namespace {

using test::bytes;

using test::header_fields;

// Appends the group to the result the given number of times; zero times gives an empty result.
bytes repeat(std::initializer_list<std::uint8_t> group, std::size_t times) {
  bytes out;
  for (std::size_t i = 0; i < times; ++i) {
    out.insert(out.end(), group);
  }
  return out;
}

TEST(Header, MatchesTheWorkedExampleByteForByte) {
  // 1000 bytes of 16-bit data are 500 samples, 0x01F4, stored low byte first as F4 01 at offset 6.
  // The loop address 100 is 64 at offset 8, the rate code 2 is at offset 11 and the loop mode FF
  // at offset 14.
  bytes expected{0x5A, 0x42, 0x4B, 0x57, 0x00, 0x00, 0xF4, 0x01,
                 0x64, 0x00, 0x00, 0x02, 0x00, 0x00, 0xFF, 0xFF};
  test::append(expected, repeat({0x7F, 0x5F, 0x5F, 0x00, 0x5F, 0x00, 0x00, 0x5F}, 4));
  test::append(expected, bytes{0xFF, 0xFF, 0xFE});
  test::append(expected, bytes(13, 0xFF));
  // Offsets 64 to 71. The four zeros are the high halves of the sample count and of the loop
  // address, both zero for values this small.
  test::append(expected, bytes{0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF});
  test::append(expected, repeat({0x7F, 0x00}, 4));
  test::append(expected, bytes(176, 0xFF));
  // The pieces add up to 16 + 32 + 3 + 13 + 8 + 8 + 176 = 256. A slip in this table stops here
  // instead of showing up as a header mismatch.
  ASSERT_EQ(expected.size(), kvx_header_size);
  const kvx_header header = make_header(header_fields(1, 1000, 2, 100, loop_on));
  EXPECT_EQ(bytes(header.begin(), header.end()), expected);
}

struct field_case : test::named_case {
  kvx_fields fields;
  // Has to name each byte that differs from the zero-field header, or the final comparison fails.
  // Bytes that stay the same may be listed too, to state their value.
  std::vector<std::pair<std::size_t, std::uint8_t>> expected;  // offset, byte
};

class HeaderFields : public ::testing::TestWithParam<field_case> {};

TEST_P(HeaderFields, CarryTheFieldsAndNothingElseChanges) {
  const field_case& c = GetParam();
  const kvx_header header = make_header(c.fields);
  // Starting point for the comparison: bytes that no field touches must be the same in both
  // headers.
  kvx_header template_bytes = make_header(header_fields(0, 0, 0, 0, 0));
  for (const auto& [offset, byte] : c.expected) {
    EXPECT_EQ(header[offset], byte) << "offset " << offset;
    // Patching the template leaves the listed offsets equal, so any difference that remains lies
    // in a byte the case did not name.
    template_bytes[offset] = byte;
  }
  EXPECT_EQ(header, template_bytes) << "a byte outside the fields changed";
}

INSTANTIATE_TEST_SUITE_P(
    States, HeaderFields,
    ::testing::Values(
        field_case{"EightBit1000",
                   header_fields(0, 1000, 2, 0, loop_off),
                   {{3, 'P'}, {6, 0xE8}, {7, 0x03}, {11, 2}, {14, 0x01}, {64, 0}, {65, 0}}},
        field_case{"SixteenBitOddSize",
                   header_fields(1, 1001, 0, 0, loop_off),
                   {{3, 'W'}, {6, 0xF4}, {7, 0x01}, {14, 0x01}}},
        field_case{"LoopAtZeroDiffersOnlyInMode",
                   header_fields(0, 0, 0, 0, loop_on),
                   {{3, 'P'}, {8, 0}, {9, 0}, {14, 0xFF}, {66, 0}, {67, 0}}},
        // Every half of the count and of the loop differs from the others, so that a half
        // written from the wrong field shows.
        field_case{"HighHalves",
                   header_fields(0, 0x00032345, 10, 0x00025601, loop_on),
                   {{3, 'P'},
                    {6, 0x45},
                    {7, 0x23},
                    {8, 0x01},
                    {9, 0x56},
                    {11, 0x0A},
                    {14, 0xFF},
                    {64, 0x03},
                    {65, 0x00},
                    {66, 0x02},
                    {67, 0x00}}},
        field_case{"LargestValues",
                   header_fields(0, 0xFFFFFFFF, 7, 0xFFFFFFFF, loop_on),
                   {{3, 'P'},
                    {6, 0xFF},
                    {7, 0xFF},
                    {8, 0xFF},
                    {9, 0xFF},
                    {11, 7},
                    {14, 0xFF},
                    {64, 0xFF},
                    {65, 0xFF},
                    {66, 0xFF},
                    {67, 0xFF}}},
        field_case{"LoopBeyondTheSamplesIsKept",
                   header_fields(1, 20, 3, 0x0A0A, loop_on),
                   {{3, 'W'}, {6, 10}, {8, 0x0A}, {9, 0x0A}, {11, 3}, {14, 0xFF}}}),
    test::case_name());

struct transfer_case : test::named_case {
  std::uint8_t bits;
  bytes input;
  // May be smaller than the input, in which case the rest is left unread in the output's terms: 3
  // of 5 bytes gives a body of 3.
  std::uint32_t data_size;
  std::optional<bytes> body;  // none: premature end
};

class SampleTransfer : public ::testing::TestWithParam<transfer_case> {};

TEST_P(SampleTransfer, CopiesExactlyTheDeclaredBytes) {
  const transfer_case& c = GetParam();
  input_stream in(c.input);
  bytes written;
  memory_sink out(written);
  // Turns a thrown error into a value, so that success and failure can be compared in the same
  // way.
  const auto error = test::error_of([&] { transfer_samples(in, out, c.data_size, c.bits); });
  if (c.body) {
    EXPECT_EQ(error, std::nullopt);
    EXPECT_EQ(written, *c.body);
  } else {
    // Only the error is checked here; how many bytes reached the sink before the input ran out is
    // left open.
    EXPECT_EQ(error, error_code::premature_end);
  }
}

// 3 MiB and 13 bytes, so that copying in blocks of a power of two from 16 bytes up to 1 MiB takes
// several blocks and ends with a partial one.
const bytes long_ramp = test::ramp(3 * 1024 * 1024 + 13, 5);

// For 8-bit data the top bit of each byte is flipped, so 00 becomes 80 and FF becomes 7F; 16-bit
// data passes unchanged, an odd last byte included. The control bytes 1A, 0D and 0A must be
// treated like any others. Empty declares zero bytes against an input of two and expects no
// output.
INSTANTIATE_TEST_SUITE_P(
    Bodies, SampleTransfer,
    ::testing::Values(
        transfer_case{"Empty", 8, {1, 2}, 0, bytes{}},
        transfer_case{
            "EightBitBecomesSigned", 8, {0x00, 0x80, 0xFF, 0x7F}, 4, bytes{0x80, 0x00, 0x7F, 0xFF}},
        transfer_case{
            "EightBitControlBytes", 8, {0x1A, 0x0D, 0x0A, 0x1A}, 4, bytes{0x9A, 0x8D, 0x8A, 0x9A}},
        transfer_case{"SixteenBitUnchanged",
                      16,
                      {0x34, 0x12, 0xCD, 0xAB, 0x1A, 0x0A},
                      6,
                      bytes{0x34, 0x12, 0xCD, 0xAB, 0x1A, 0x0A}},
        transfer_case{"SixteenBitOddSize", 16, test::ramp(1001), 1001, test::ramp(1001)},
        transfer_case{"StopsAtTheDeclaredSize", 16, {1, 2, 3, 4, 5}, 3, bytes{1, 2, 3}},
        transfer_case{"EightBitAcrossBlocks", 8, long_ramp,
                      static_cast<std::uint32_t>(long_ramp.size()), test::flipped(long_ramp)},
        transfer_case{"SixteenBitAcrossBlocks", 16, long_ramp,
                      static_cast<std::uint32_t>(long_ramp.size()), long_ramp},
        // The input changed under the run: nothing is made up for the missing bytes.
        transfer_case{"InputCutShort", 8, {1, 2, 3}, 13, std::nullopt}),
    test::case_name());

TEST(FlipSignBits, EveryLengthAndAlignment) {
  // Past two whole groups of the vector loop, from every start within a word.
  const bytes source = test::ramp(150, 0x70);
  for (std::size_t begin = 0; begin < 8; ++begin) {
    for (std::size_t length = 0; length + begin <= source.size(); ++length) {
      // A fresh copy for each range, because the flip works in place and a second flip would undo
      // the first.
      bytes work = source;
      flip_sign_bits(std::span(work).subspan(begin, length));
      for (std::size_t i = 0; i < work.size(); ++i) {
        const bool inside = i >= begin && i < begin + length;
        // Bytes outside the range are checked as well, which catches a vector step that runs past
        // either end. ASSERT stops at the first wrong byte; the message gives the start and length
        // that caused it.
        ASSERT_EQ(work[i], inside ? (source[i] ^ 0x80) : source[i]) << begin << " " << length;
      }
    }
  }
}

class OutputFile : public test::temp_dir_test {};

TEST_F(OutputFile, ReplacesAnExistingFileWhenClosed) {
  // Longer than the new content, so leftover old bytes would show in the comparison.
  write_file("out.kvx", bytes(5000, 0x11));
  {
    output_file out(path("out.kvx").string(), std::nullopt);
    out.write(bytes{1, 2, 3});
    out.close();
  }
  EXPECT_EQ(read_file("out.kvx"), (bytes{1, 2, 3}));
}

// The space is asked for ahead, but the file's length only ever shows what was written; and
// the name appears only with the complete file.
TEST_F(OutputFile, AReservationLeavesTheLengthToTheWrites) {
  {
    output_file out(path("out.kvx").string(), std::nullopt);
    out.reserve(std::uint64_t{1} << 20);
    out.write(bytes{1, 2, 3});
    EXPECT_FALSE(exists("out.kvx"));
    out.close();
  }
  EXPECT_EQ(read_file("out.kvx"), (bytes{1, 2, 3}));
}

TEST_F(OutputFile, IsRemovedWhenNotClosed) {
  {
    // The inner block matters: the destructor runs at its end, before the folder is looked at.
    output_file out(path("out.kvx").string(), std::nullopt);
    out.write(bytes{1, 2, 3});
  }
  EXPECT_FALSE(exists("out.kvx"));
}

TEST_F(OutputFile, RefusesTheInputFileUnderAnyName) {
  write_file("x.kvx", bytes{9, 8, 7});
  // A hard link is a second name for the same file, which comparing paths could not reveal.
  std::filesystem::create_hard_link(path("x.kvx"), path("hard.kvx"));
  std::vector<std::string> names{"x.kvx", "hard.kvx", "./x.kvx", "sub/../x.kvx"};
  // Where symbolic links cannot be made, the other names are still tested; the skip at the end of
  // the test then reports the part left out.
  if (test::missing::symlinks.empty()) {
    test::make_symlink(path("x.kvx"), path("soft.kvx"));
    names.emplace_back("soft.kvx");
  }
  const int descriptor = test::open_for_reading(path("x.kvx"));
  // The identity is taken from an open descriptor and used after that descriptor is closed.
  const auto input = identify(descriptor);
  test::close_descriptor(descriptor);
  for (const std::string& name : names) {
    // The name "sub/../x.kvx" passes through this folder, so it has to exist for the path to
    // resolve.
    std::filesystem::create_directories(path("sub"));
    try {
      output_file out((dir_ / name).string(), input);
      FAIL() << name << " was opened";
    } catch (const failure& error) {
      // The message must carry the name as it was given, not a resolved form of it.
      EXPECT_EQ(error.text, file_error_text(file_error::output_not_opened, (dir_ / name).string()));
    }
    // A refusal that came after truncating the file would fail here.
    EXPECT_EQ(read_file("x.kvx"), (bytes{9, 8, 7})) << name;
  }
  RONDO_SKIP_WHERE_MISSING(test::missing::symlinks);
}

TEST_F(OutputFile, CannotBeOpenedInAMissingDirectoryOrAsADirectory) {
  // A folder that already holds the output's name; it must still be a folder after the attempt.
  std::filesystem::create_directories(path("taken.kvx"));
  for (const std::string name : {"missing/out.kvx", "taken.kvx"}) {
    try {
      output_file out(path(name).string(), std::nullopt);
      FAIL() << name << " was opened";
    } catch (const failure& error) {
      EXPECT_EQ(error.text, file_error_text(file_error::output_not_opened, path(name).string()));
    }
  }
  EXPECT_TRUE(std::filesystem::is_directory(path("taken.kvx")));
}

TEST_F(OutputFile, AFullDeviceIsAWriteFailureAndTheLinkStays) {
  RONDO_SKIP_WHERE_MISSING(test::missing::devices);
  // On Linux, writes to /dev/full fail for lack of space, which gives a full disk on demand.
  std::filesystem::create_symlink("/dev/full", path("full.kvx"));
  {
    output_file out(path("full.kvx").string(), std::nullopt);
    // Outside the try block: a device that cannot reserve space must not make this call throw. The
    // failure has to come from the write.
    out.reserve(1 << 20);
    try {
      out.write(bytes(256, 0));
      FAIL() << "a write to /dev/full succeeded";
    } catch (const failure& error) {
      EXPECT_EQ(error.text,
                file_error_text(file_error::output_not_written, path("full.kvx").string()));
    }
  }
  // Cleaning up after the failed write must not take the link away, unlike an unfinished ordinary
  // file, which is removed.
  EXPECT_TRUE(std::filesystem::is_symlink(path("full.kvx")));
}

TEST_F(OutputFile, AnUnfinishedReplacementThroughALinkLeavesTheTargetAsItWas) {
  RONDO_SKIP_WHERE_MISSING(test::missing::symlinks);
  write_file("target.kvx", bytes(10, 0x22));
  std::filesystem::create_symlink(path("target.kvx"), path("link.kvx"));
  {
    output_file out(path("link.kvx").string(), std::nullopt);
    // Left without close on purpose. The target must keep its ten old bytes, so the new ones may
    // not be written straight through the link.
    out.write(bytes{1, 2, 3});
  }
  EXPECT_TRUE(std::filesystem::is_symlink(path("link.kvx")));
  EXPECT_EQ(read_file("target.kvx"), bytes(10, 0x22));
}

#ifdef _WIN32
// The console handler cannot be reached under wine, which delivers no Ctrl-C: this calls what it
// calls. A death test's child runs the test again from the start, so the folder is handed down
// by name.
TEST(Interrupt, RemovesTheTemporaryFileAndEndsAsAnInterruptedProgram) {
  const std::filesystem::path dir = test::make_temp_dir("rondo-interrupt");
  ASSERT_FALSE(dir.empty());
  ::SetEnvironmentVariableW(L"RONDO_TEST_FOLDER", dir.c_str());
  const auto interrupted_while_writing = [] {
    wchar_t folder[MAX_PATH] = {};
    ::GetEnvironmentVariableW(L"RONDO_TEST_FOLDER", folder, MAX_PATH);
    output_file out((std::filesystem::path(folder) / "out.kvx").string(), std::nullopt);
    out.write(bytes(100000, 1));
    end_interrupted();
  };
  {
    // The stream closes at the end of this block, so the three bytes are on disk before the death
    // test starts.
    std::ofstream old(dir / "out.kvx", std::ios::binary);
    old << "old";
  }
  // The exit status arrives as a signed int; the cast makes it comparable with the unsigned
  // interrupted_status.
  EXPECT_EXIT(
      interrupted_while_writing(),
      [](int status) { return static_cast<unsigned long>(status) == interrupted_status; }, "");
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"out.kvx"});
  // Three bytes is the length of "old", so the earlier file is still in place.
  EXPECT_EQ(std::filesystem::file_size(dir / "out.kvx"), 3U);
  std::filesystem::remove_all(dir);
}
#endif

}  // namespace
}  // namespace rondo
