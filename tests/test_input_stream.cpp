#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <memory>
#include <optional>
#include <string>

#include "base/failure.hpp"
#include "platform/input_stream.hpp"
#include "program/companion_input.hpp"
#include "support/platform.hpp"
#include "support/temp_dir.hpp"
#include "text/encoding.hpp"

namespace rondo {
namespace {

// Every rule of the stream holds alike for a file and for bytes in memory.
class InputStream : public test::temp_dir_test, public ::testing::WithParamInterface<bool> {
 protected:
  std::unique_ptr<input_stream> open(const test::bytes& content) {
    content_ = content;
    if (!GetParam()) {
      return std::make_unique<input_stream>(content_);
    }
    write_file("input", content_);
    const int descriptor = test::open_for_reading(path("input"));
    EXPECT_GE(descriptor, 0);
    return std::make_unique<input_stream>(descriptor);
  }
  test::bytes content_;
};

TEST_P(InputStream, EndIsSetOnlyByAReadThatFindsNothing) {
  const auto in = open({0x00, 0xFF});
  EXPECT_EQ(in->get(), 0x00);
  EXPECT_EQ(in->get(), 0xFF);
  EXPECT_FALSE(in->at_end());
  EXPECT_EQ(in->get(), input_stream::end_of_input);
  EXPECT_TRUE(in->at_end());
  EXPECT_EQ(in->get(), input_stream::end_of_input);
  in->rewind();
  EXPECT_FALSE(in->at_end());
  EXPECT_EQ(in->get(), 0x00);
}

TEST_P(InputStream, BlockReadsDeliverFewerBytesAtTheEnd) {
  const auto in = open(test::ramp(6));
  std::array<std::uint8_t, 4> block{};
  EXPECT_EQ(in->read(block), 4u);
  EXPECT_EQ(block, (std::array<std::uint8_t, 4>{0, 1, 2, 3}));
  EXPECT_FALSE(in->at_end());
  EXPECT_EQ(in->read(block), 2u);
  EXPECT_EQ(block[0], 4);
  EXPECT_EQ(block[1], 5);
  EXPECT_TRUE(in->at_end());
}

TEST_P(InputStream, SkipsOnlyOverBytesThatArePresent) {
  const auto in = open(test::ramp(200000));
  EXPECT_TRUE(in->skip(10));
  EXPECT_EQ(in->get(), 10);
  EXPECT_TRUE(in->skip(150000));  // beyond the read buffer
  EXPECT_EQ(in->get(), static_cast<std::uint8_t>(150011));
  EXPECT_TRUE(in->has_at_least(200000 - 150012));
  EXPECT_FALSE(in->has_at_least(200000 - 150012 + 1));
  EXPECT_FALSE(in->skip(60000));
  EXPECT_EQ(in->get(), input_stream::end_of_input);
}

TEST_P(InputStream, LargeReadsCrossTheBufferIntact) {
  const test::bytes content = test::ramp(300001, 7);
  const auto in = open(content);
  ASSERT_EQ(in->get(), 7);
  test::bytes rest(content.size() - 1);
  EXPECT_EQ(in->read(rest), rest.size());
  EXPECT_TRUE(std::equal(rest.begin(), rest.end(), content.begin() + 1));
  in->rewind();
  test::bytes all(content.size() + 5);
  EXPECT_EQ(in->read(all), content.size());
  EXPECT_TRUE(in->at_end());
}

// A library that reads the file through the stream goes back and forth in it: into the bytes
// already read, beyond the buffer, back before it, and to the end and back.
TEST_P(InputStream, SeeksAnywhereAndReadsOnFromThere) {
  const auto in = open(test::ramp(200000));
  test::bytes head(10);
  ASSERT_EQ(in->read(head), head.size());
  EXPECT_TRUE(in->seek(5));
  EXPECT_EQ(in->position(), 5u);
  EXPECT_EQ(in->get(), 5);
  EXPECT_TRUE(in->seek(150000));
  EXPECT_EQ(in->get(), static_cast<std::uint8_t>(150000));
  EXPECT_EQ(in->position(), 150001u);
  EXPECT_TRUE(in->seek(3));
  EXPECT_EQ(in->get(), 3);
  test::bytes large(100000);
  ASSERT_EQ(in->read(large), large.size());
  EXPECT_EQ(large.back(), static_cast<std::uint8_t>(100003));
  EXPECT_TRUE(in->seek(100004 - 2));
  EXPECT_EQ(in->get(), static_cast<std::uint8_t>(100002));
  EXPECT_TRUE(in->seek(200000));
  EXPECT_EQ(in->get(), input_stream::end_of_input);
  EXPECT_TRUE(in->at_end());
  EXPECT_TRUE(in->seek(199999));
  EXPECT_FALSE(in->at_end());
  EXPECT_EQ(in->get(), static_cast<std::uint8_t>(199999));
  EXPECT_EQ(in->get(), input_stream::end_of_input);
  // A read larger than the buffer goes past it: what the buffer held before is not taken for
  // the bytes behind.
  ASSERT_TRUE(in->seek(0));
  ASSERT_EQ(in->read(head), head.size());
  test::bytes rest(200000 - head.size());
  ASSERT_EQ(in->read(rest), rest.size());
  EXPECT_TRUE(in->seek(150000));
  EXPECT_EQ(in->get(), static_cast<std::uint8_t>(150000));
}

std::string backend_name(const ::testing::TestParamInfo<bool>& param_info) {
  return param_info.param ? "File" : "Memory";
}

INSTANTIATE_TEST_SUITE_P(Backends, InputStream, ::testing::Values(false, true), backend_name);

#ifndef _WIN32
// A process whose every descriptor is taken cannot open an input, and says so, not that the
// input is missing. The limit is lowered to the first free number, and put back.
class InputFile : public test::temp_dir_test {};

TEST_F(InputFile, WithoutADescriptorLeftIsNamedAsSuch) {
  write_file("a.kvx", {1, 2, 3});
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
  const int first_free = ::dup(0);
  ASSERT_GE(first_free, 0);
  ::close(first_free);
  const rlimit lowered{static_cast<rlim_t>(first_free), before.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
  const message_encoding_scope utf8(encoding::utf8);
  std::optional<failure> failed;
  try {
    open_input_naming_cause(path("a.kvx").string());
  } catch (const failure& error) {
    failed = error;
  }
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &before), 0);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->status, 1);
  const std::u8string prefix = u8"ファイル[";
  const std::u8string cause = u8"]を開けません (開いているファイルの数が上限です)。\n";
  EXPECT_EQ(failed->text, std::string(prefix.begin(), prefix.end()) + path("a.kvx").string() +
                              std::string(cause.begin(), cause.end()));
}
#endif

}  // namespace
}  // namespace rondo
