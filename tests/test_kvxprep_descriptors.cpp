// Every descriptor a sound file is read through is closed once. A second close of a number that
// is already free is harmless alone, but in a run of many jobs that number may already be the
// next job's output, which would then lose its writes. close is replaced in this test program,
// libsndfile's calls included, so that a close of a free number shows.

#include <gtest/gtest.h>

#ifdef _WIN32

// close is the C runtime's own in a static Windows program, and cannot be replaced.
TEST(SoundInputDescriptors, AreClosedOnce) {
  GTEST_SKIP() << "a static Windows program cannot replace the C runtime's close";
}

#else

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

#include "base/failure.hpp"
#include "kvxprep/sound_input.hpp"
#include "support/case_table.hpp"
#include "support/sound_files.hpp"
#include "support/temp_dir.hpp"

namespace {

std::atomic<int> closes_of_free_numbers{0};

}  // namespace

extern "C" int close(int descriptor) {
  const long result = ::syscall(SYS_close, descriptor);
  if (result != 0 && errno == EBADF) {
    ++closes_of_free_numbers;
  }
  return result == 0 ? 0 : -1;
}

namespace rondo {
namespace {

struct descriptor_case : test::named_case {
  test::bytes content;  // none: a sound file libsndfile writes
  bool readable;
};

class SoundInputDescriptors : public test::temp_dir_test,
                              public ::testing::WithParamInterface<descriptor_case> {};

TEST_P(SoundInputDescriptors, AreClosedOnce) {
  const descriptor_case& c = GetParam();
  const std::string name = path("in.wav").string();
  if (c.content.empty()) {
    test::write_sound(name, {}, std::vector<double>(100, 0.25));
  } else {
    write_file("in.wav", c.content);
  }
  closes_of_free_numbers = 0;
  if (c.readable) {
    const sound_input input(name);
    EXPECT_EQ(input.info().frames, 100U);
  } else {
    EXPECT_THROW(sound_input{name}, failure);
  }
  EXPECT_EQ(closes_of_free_numbers, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SoundInputDescriptors,
    ::testing::Values(descriptor_case{{"sound_file"}, {}, true},
                      descriptor_case{{"not_a_sound_file"}, {'h', 'e', 'l', 'l', 'o', '\n'}, false},
                      descriptor_case{{"wave_header_alone"}, {'R', 'I', 'F', 'F'}, false}),
    test::case_name{});

}  // namespace
}  // namespace rondo

#endif
