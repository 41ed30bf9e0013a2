// A run over many short files keeps the memory it freed for the next file: in one process,
// through kvxprep's own entry point, the second of two runs over the same files faults in
// almost no new pages. Where freed blocks go back to the kernel, every file faults its buffers
// in again.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "kvxprep/run_kvxprep.hpp"
#include "platform/memory_reuse.hpp"
#include "support/signal_measure.hpp"
#include "support/sound_files.hpp"
#include "support/temp_dir.hpp"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define RONDO_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define RONDO_SANITIZER_ALLOCATOR 1
#endif
#endif

namespace rondo {
namespace {

namespace fs = std::filesystem;

constexpr int hits = 200;
// Pages faulted in per file: glibc's defaults give back and fault in again the buffers each
// conversion takes, nearly 200 pages a file; kept for reuse, the heap stays mapped and the
// whole second run faults in about ten.
constexpr long most_faults_per_file = 10;

long page_faults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

class MemoryReuse : public test::temp_dir_test {};

TEST_F(MemoryReuse, ManyShortFilesInOneRunFaultInAlmostNoNewPages) {
#ifdef RONDO_SANITIZER_ALLOCATOR
  GTEST_SKIP() << "a sanitizer's allocator takes no mallopt settings";
#endif
  // A drum hit of 0.3 s at 48 kHz, resampled to a rate of the sampler: a decaying tone.
  std::vector<double> hit = test::make_tone(14400, 0.01, 0.8);
  for (std::size_t n = 0; n < hit.size(); ++n) {
    hit[n] *= 1.0 - static_cast<double>(n) / static_cast<double>(hit.size());
  }
  std::vector<std::string> words{"-q", "-j", "1", "-d", (dir_ / "out").string()};
  for (int i = 0; i < hits; ++i) {
    const fs::path input = dir_ / ("hit" + std::to_string(i) + ".wav");
    test::write_sound(input, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 48000}, hit);
    words.push_back(input.string());
  }
  fs::create_directory(dir_ / "out");
  const std::vector<std::string_view> arguments(words.begin(), words.end());
  std::FILE* const quiet = std::fopen("/dev/null", "w");
  ASSERT_NE(quiet, nullptr);
  keep_freed_memory_for_reuse();
  // The first run grows the heap to what a file needs; the second shows what it costs again.
  ASSERT_EQ(run_kvxprep(arguments, quiet, quiet), kvxprep_all_converted);
  const long before = page_faults();
  ASSERT_EQ(run_kvxprep(arguments, quiet, quiet), kvxprep_all_converted);
  const long faults = page_faults() - before;
  std::fclose(quiet);
  EXPECT_LT(faults, most_faults_per_file * hits) << faults << " pages faulted in";
}

}  // namespace
}  // namespace rondo
