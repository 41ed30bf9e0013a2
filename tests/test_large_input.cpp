// A data chunk near the 32-bit limit, on a sparse input file: the header's two 16-bit halves of
// the sample count, the body's bytes at both ends and across the 2 GiB mark, and memory that
// stays fixed. It writes 4 GiB, so it carries the label "large" and is left out of the
// default test run:  ctest --preset large

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>

#include "kvx/header.hpp"
#include "support/kvx_bytes.hpp"
#include "support/memory_bound.hpp"
#include "support/temp_dir.hpp"
#include "support/wave_builder.hpp"

namespace rondo {
namespace {

using test::bytes;

long max_rss_kib() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void put_byte(int descriptor, std::uint64_t offset, std::uint8_t value) {
  ASSERT_EQ(::pwrite(descriptor, &value, 1, static_cast<off_t>(offset)), 1);
}

std::uint8_t byte_at(int descriptor, std::uint64_t offset) {
  std::uint8_t value = 0;
  EXPECT_EQ(::pread(descriptor, &value, 1, static_cast<off_t>(offset)), 1);
  return value;
}

class NearlyFourGiB : public test::temp_dir_test {};

TEST_F(NearlyFourGiB, EightBitDataConvertsInFixedMemory) {
  constexpr std::uint32_t data_size = 0xFFFFFFFE;
  const bytes head = test::riff({test::chunk("fmt ", test::fmt_payload({1, 1, 44100, 8}))});
  bytes header = head;
  test::append(header, "data");
  test::append_u32(header, data_size);
  // The RIFF size counts the data too.
  const std::uint32_t riff_size = static_cast<std::uint32_t>(header.size() - 8) + data_size;
  for (std::size_t i = 0; i < 4; ++i) {
    header[4 + i] = static_cast<std::uint8_t>(riff_size >> (8 * i));
  }
  write_file("huge.wav", header);
  const std::uint64_t body = header.size();
  const std::array<std::pair<std::uint64_t, std::uint8_t>, 4> marks{
      {{0, 0x01}, {0x7FFFFFFF, 0x02}, {0x80000000, 0xF3}, {data_size - 1, 0x84}}};
  {
    const int input = ::open(path("huge.wav").c_str(), O_WRONLY);
    ASSERT_GE(input, 0);
    ASSERT_EQ(::ftruncate(input, static_cast<off_t>(body + data_size)), 0);
    for (const auto& [offset, value] : marks) {
      put_byte(input, body + offset, value);
    }
    ::close(input);
  }

  const long rss_before = max_rss_kib();
  const test::bounded_run run = test::convert_counting(path("huge.wav").string());
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_LT(run.peak_bytes, test::run_memory_bound);
  EXPECT_LT(max_rss_kib() - rss_before, 8 * 1024) << "resident memory grew with the data";

  const int output = ::open(path("huge.kvx").c_str(), O_RDONLY);
  ASSERT_GE(output, 0);
  EXPECT_EQ(::lseek(output, 0, SEEK_END), static_cast<off_t>(kvx_header_size + data_size));
  kvx_header written{};
  ASSERT_EQ(::pread(output, written.data(), written.size(), 0),
            static_cast<ssize_t>(written.size()));
  EXPECT_EQ(written, make_header(test::header_fields(0, data_size, 0, 0, loop_off)));
  EXPECT_EQ(written[6], 0xFE);  // sample count, low half
  EXPECT_EQ(written[7], 0xFF);
  EXPECT_EQ(written[64], 0xFF);  // high half
  EXPECT_EQ(written[65], 0xFF);
  for (const auto& [offset, value] : marks) {
    EXPECT_EQ(byte_at(output, kvx_header_size + offset), value ^ 0x80) << offset;
  }
  EXPECT_EQ(byte_at(output, kvx_header_size + 0x40000000), 0x80);  // a zero byte, flipped
  ::close(output);
}

}  // namespace
}  // namespace rondo
