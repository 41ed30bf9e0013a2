// The memory a run takes is fixed: a tiny file that declares 4 GiB fails at once without
// asking for it, and a large conversion moves its bytes through the same fixed buffers.

#include <gtest/gtest.h>

#include <ostream>

#include "base/failure.hpp"
#include "support/case_table.hpp"
#include "support/memory_bound.hpp"
#include "support/temp_dir.hpp"
#include "support/wave_builder.hpp"
#ifdef RONDO_WITH_KVXPREP
#include <cmath>

#include "kvxprep/run_kvxprep.hpp"
#include "sound/rate_loss.hpp"
#endif

namespace rondo {
namespace {

using test::bytes;
using test::chunk;

struct declared_case : test::named_case {
  bytes wave;
};

class DeclaredSize : public test::temp_dir_test,
                     public ::testing::WithParamInterface<declared_case> {};

// Each wave holds only a short payload behind its huge declared size, so reading must run into the
// end of the file. The peak shows that no buffer was sized from the header, and the absence of
// big.kvx that a failed run leaves no output under that name.
TEST_P(DeclaredSize, OfTheLargestValueFailsAtOnceInFixedMemory) {
  write_file("big.wav", GetParam().wave);
  const test::bounded_run run = test::convert_counting(path("big.wav").string());
  EXPECT_EQ(run.exit_status, premature_end_status);
  EXPECT_LT(run.peak_bytes, test::run_memory_bound);
  EXPECT_FALSE(exists("big.kvx"));
}

// The highest value a 32-bit size field can hold: 4294967295, one byte short of 4 GiB.
constexpr std::uint32_t largest = 0xFFFFFFFF;
const bytes fmt16 = chunk("fmt ", test::fmt_payload({}));

INSTANTIATE_TEST_SUITE_P(
    Chunks, DeclaredSize,
    ::testing::Values(
        declared_case{"Format", test::riff({chunk("fmt ", test::fmt_payload({}), largest)})},
        declared_case{"Sampler",
                      test::riff({fmt16, chunk("smpl", test::smpl_payload(5), largest)})},
        declared_case{"Data", test::riff({fmt16, chunk("data", test::ramp(64), largest)})},
        declared_case{"OtherChunk", test::riff({fmt16, chunk("LIST", test::ramp(9), largest)})}),
    test::case_name());

class LargeConversion : public test::temp_dir_test,
                        public ::testing::WithParamInterface<std::uint16_t> {};

TEST_P(LargeConversion, UsesTheSameFixedBuffers) {
  // 24 MiB and 3 bytes, 25165827 in all: an odd count, so the 16-bit run ends on half a sample.
  const bytes samples(std::size_t{24} * 1024 * 1024 + 3, 0x41);
  write_file("long.wav", test::simple_wave({1, 1, 22050, GetParam()}, samples, 100));
  const test::bounded_run run = test::convert_counting(path("long.wav").string());
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_LT(run.peak_bytes, test::run_memory_bound);
  // 256 bytes on top of the samples, with none dropped or padded: 25165827 + 256 = 25166083 at
  // either width.
  EXPECT_EQ(std::filesystem::file_size(path("long.kvx")), 256 + samples.size());
}

INSTANTIATE_TEST_SUITE_P(Widths, LargeConversion, ::testing::Values(8, 16));

#ifdef RONDO_WITH_KVXPREP

// What kvxprep's manual page allows one job.
constexpr std::size_t job_memory_bound = std::size_t{64} * 1024 * 1024;

struct wide_case : test::named_case {
  std::vector<std::string> options;
};

class DeclaredChannels : public test::temp_dir_test,
                         public ::testing::WithParamInterface<wide_case> {
 protected:
  // Runs kvxprep in this process on the words and checks the peak of what it allocated.
  void converts_within_the_job_bound(const std::vector<std::string>& words,
                                     const std::string& output) {
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    std::FILE* console = test::open_null_console();
    test::reset_allocation_peak();
    const int status = run_kvxprep(arguments, console, console);
    const std::size_t peak = test::peak_allocated_bytes();
    std::fclose(console);
    EXPECT_EQ(status, kvxprep_all_converted);
    EXPECT_LT(peak, job_memory_bound) << peak << " bytes at the peak";
    RecordProperty("peak_bytes", std::to_string(peak));
    EXPECT_TRUE(exists(output));
  }
};

// 40 KB of sound data in 1,024 channels, 20 frames: every read block holds at most a fixed
// number of bytes, however many channels the frames are split into.
TEST_P(DeclaredChannels, TakeNoMoreThanTheFramesHold) {
  constexpr std::uint16_t channels = 1024;
  bytes samples;
  for (int n = 0; n < 20 * channels; ++n) {
    test::append_u16(samples, static_cast<std::uint16_t>((n * 37) % 16000));
  }
  write_file("wide.wav",
             test::riff({chunk("fmt ", test::fmt_payload({.channels = channels, .rate = 44100})),
                         chunk("data", samples)}));
  std::vector<std::string> words = GetParam().options;
  words.insert(words.end(), {"-q", "-j", "1", path("wide.wav").string()});
  converts_within_the_job_bound(words, "wide.kvx");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DeclaredChannels,
    ::testing::Values(wide_case{{"Streamed"}, {"-r", "22050"}},
                      wide_case{{"FindLoop"}, {"--find-loop"}},
                      wide_case{{"Crossfade"}, {"-l", "5", "--crossfade", "1", "-r", "22050"}},
                      wide_case{{"FindLoopCrossfade"}, {"--find-loop", "--crossfade", "1"}}),
    test::case_name());

// A crossfade of 4.4 M frames (100 s at 44100 Hz): held whole, its two halves alone would take
// 70 MB; it is made block by block and kept in a scratch file.
TEST_F(DeclaredChannels, ALongCrossfadeIsMadeInBlocks) {
  constexpr std::uint32_t frames = 9'000'000;
  {
    bytes samples;
    samples.reserve(std::size_t{2} * frames);
    for (std::uint32_t n = 0; n < frames; ++n) {
      test::append_u16(samples, static_cast<std::uint16_t>((n * 37U) % 16000U));
    }
    write_file("long.wav", test::riff({chunk("fmt ", test::fmt_payload({.rate = 44100})),
                                       chunk("data", samples)}));
  }
  converts_within_the_job_bound(
      {"-q", "-l", "4500000", "--crossfade", "100000", path("long.wav").string()}, "long.kvx");
}

// The loss meter takes all its memory when it is made: a second or a minute of signal, fed in
// blocks, allocates nothing more, and what it holds is a small part of one job's bound.
TEST(RateLossMeter, HoldsTheSameMemoryForAnyLength) {
  constexpr std::uint32_t rate = 48000;
  std::vector<double> block(4096);
  for (std::size_t n = 0; n < block.size(); ++n) {
    block[n] = 0.5 * std::sin(0.37 * static_cast<double>(n));
  }
  for (const std::uint64_t seconds : {std::uint64_t{1}, std::uint64_t{60}}) {
    rate_loss_meter meter(rate);
    const std::size_t footprint = meter.footprint();
    test::reset_allocation_peak();
    for (std::uint64_t frames = 0; frames < seconds * rate; frames += block.size()) {
      meter.add(block);
    }
    const double loss = meter.loss_db(4135);
    const std::size_t peak = test::peak_allocated_bytes();
    EXPECT_GT(loss, -1.0);  // a tone at 2.8 kHz
    EXPECT_EQ(peak, 0U) << seconds << " s";
    EXPECT_EQ(meter.footprint(), footprint) << seconds << " s";
    EXPECT_LT(footprint, std::size_t{2} * 1024 * 1024);
    RecordProperty("footprint_bytes", std::to_string(footprint));
  }
}

#endif

}  // namespace
}  // namespace rondo
