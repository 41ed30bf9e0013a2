// kvxprep --dry-run against a real run: for each set of options, the line -n prints from the
// plan is the line -v prints for the file it wrote, and that line tells what the file holds.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <regex>
#include <string>
#include <vector>

#include "kvx/header_layout.hpp"
#include "support/case_table.hpp"
#include "support/kvxprep_runs.hpp"
#include "support/sound_files.hpp"

namespace rondo {
namespace {

namespace fs = std::filesystem;
using test::utf8;

// A tone that a loop search finds sustained, and a second one above it.
void write_tone(const fs::path& file, const test::sound_format& format, std::size_t frames,
                const std::vector<test::sound_loop>& loops) {
  // Samples are interleaved, one value per channel within each frame, so the vector ends up with
  // frames times channels values: 5000 stereo frames give 10000.
  std::vector<double> samples;
  for (std::size_t n = 0; n < frames; ++n) {
    for (int c = 0; c < format.channels; ++c) {
      const double t = static_cast<double>(n);
      // Both tones are set in cycles per frame, not in hertz: 0.01 repeats every 100 frames at
      // whatever rate the file has. The channel number shifts the first tone by one radian per
      // channel, so the two sides of a stereo file differ. The amplitudes add up to 0.6 at most,
      // which keeps the input itself inside full scale.
      samples.push_back(0.4 * std::sin(2 * std::numbers::pi * 0.01 * t + c) +
                        0.2 * std::sin(2 * std::numbers::pi * 0.173 * t));
    }
  }
  test::write_sound(file, format, samples, loops);
}

// The options leave out the input's name and -n or -v, which the test body adds. A loop's end is
// one past its last frame, so {3000, 9001} covers 6001 frames.
struct dry_run_case : test::named_case {
  std::string input;
  test::sound_format format;
  std::size_t frames;
  std::vector<test::sound_loop> loops;
  std::vector<std::string> options;
  std::string output;
  // The file's size on disk is cut to this many bytes after it is written; 0 keeps it whole.
  std::size_t kept_bytes = 0;
};

class DryRun : public test::kvxprep_test, public ::testing::WithParamInterface<dry_run_case> {};

// The lines that tell what an output holds, in order; the warnings around them are left out.
std::vector<std::string> output_lines(const std::string& err) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  // Each piece runs up to and including its newline, so the lines of two runs compare byte for
  // byte. Text behind the last newline is dropped, and an empty text gives no lines.
  for (std::size_t end = err.find('\n'); end != std::string::npos; end = err.find('\n', from)) {
    const std::string line = err.substr(from, end + 1 - from);
    if (line.find(" -> ") != std::string::npos) {
      lines.push_back(line);
    }
    from = end + 1;
  }
  return lines;
}

std::uint64_t number_before(const std::string& line, const std::u8string& unit) {
  std::smatch match;
  // The unit must follow the digits directly, so other numbers in the line are passed over, and
  // the leftmost match counts. The unit goes into the pattern unescaped and must hold no character
  // that is special in a regular expression.
  const std::regex pattern("([0-9]+)" + utf8(unit));
  EXPECT_TRUE(std::regex_search(line, match, pattern)) << line;
  // A failed EXPECT does not leave the function, so a line without the unit comes here with an
  // empty match; 0 is returned rather than converting nothing.
  return match.empty() ? 0 : std::stoull(match[1].str());
}

TEST_P(DryRun, SaysWhatTheRealRunWrites) {
  const dry_run_case& c = GetParam();
  write_tone(path(c.input), c.format, c.frames, c.loops);
  if (c.kept_bytes != 0) {
    fs::resize_file(path(c.input), c.kept_bytes);
  }
  std::vector<std::string> args = c.options;
  args.push_back(c.input);

  std::vector<std::string> dry = args;
  dry.insert(dry.begin(), "-n");
  const test::program_result planned = kvxprep(dry);
  EXPECT_EQ(planned.exit_status, 0) << planned.err;
  // The plan is the run's output; the warnings stay on standard error.
  EXPECT_EQ(output_lines(planned.err), std::vector<std::string>{}) << planned.err;
  EXPECT_EQ(files(), std::vector<std::string>{c.input});

  std::vector<std::string> verbose = args;
  verbose.insert(verbose.begin(), "-v");
  const test::program_result real = kvxprep(verbose);
  EXPECT_EQ(real.exit_status, 0) << real.err;
  const std::vector<std::string> lines = output_lines(real.err);
  ASSERT_EQ(lines.size(), 1U) << real.err;
  EXPECT_EQ(planned.out, lines[0]);
  EXPECT_EQ(lines[0].substr(0, c.input.size() + c.output.size() + 6),
            c.input + " -> " + c.output + ": ")
      << lines[0];

  // The line tells what the file holds.
  const test::bytes written = read_file(c.output);
  EXPECT_EQ(number_before(lines[0], u8"バイト"), written.size());
  if (c.output.ends_with(".kvx")) {
    const auto kvx = test::decode_kvx(written);
    ASSERT_TRUE(kvx);
    EXPECT_EQ(number_before(lines[0], u8"フレーム、"), kvx->sample_count);
    std::smatch loop;
    if (std::regex_search(lines[0], loop,
                          std::regex(utf8(u8"ループ開始([0-9]+)、長さ([0-9]+)フレーム")))) {
      EXPECT_EQ(kvx->loop_mode, loop_on);
      EXPECT_EQ(std::stoull(loop[1].str()), kvx->loop_address);
      EXPECT_EQ(std::stoull(loop[2].str()), kvx->sample_count - kvx->loop_address);
    } else {
      EXPECT_NE(lines[0].find(utf8(u8"ループなし")), std::string::npos) << lines[0];
      EXPECT_EQ(kvx->loop_mode, loop_off);
    }
  }
}

constexpr int wav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int wav24 = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
constexpr int flac16 = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
constexpr int vorbis = SF_FORMAT_OGG | SF_FORMAT_VORBIS;

// The first braces of a row fill the named_case base, and a row without a last number keeps its
// file whole.
INSTANTIATE_TEST_SUITE_P(
    OptionSets, DryRun,
    ::testing::Values(
        dry_run_case{{"as_it_is"}, "a.wav", {wav16, 1, 44100}, 3000, {}, {}, "a.kvx"},
        dry_run_case{{"stereo_24bit_resampled"}, "a.wav", {wav24, 2, 48000}, 5000, {}, {}, "a.kvx"},
        dry_run_case{{"resampled_loop"},
                     "a.wav",
                     {wav24, 1, 48000},
                     12000,
                     {{SF_LOOP_FORWARD, 3000, 9001}},
                     {},
                     "a.kvx"},
        dry_run_case{{"loop_given_at_a_rate_given"},
                     "a.wav",
                     {wav16, 1, 44100},
                     9000,
                     {},
                     {"-l", "1234:7000", "-r", "11025"},
                     "a.kvx"},
        dry_run_case{{"kept_tail_eight_bit"},
                     "a.wav",
                     {wav16, 1, 44100},
                     9000,
                     {{SF_LOOP_FORWARD, 2000, 6000}},
                     {"--keep-tail", "-r", "22050", "-b", "8"},
                     "a.kvx"},
        dry_run_case{{"fit_chooses_the_rate"},
                     "a.wav",
                     {wav24, 1, 48000},
                     20000,
                     {{SF_LOOP_FORWARD, 4000, 15000}},
                     {"--fit", "16K"},
                     "a.kvx"},
        dry_run_case{{"crossfaded_normalized"},
                     "a.wav",
                     {wav24, 1, 48000},
                     12000,
                     {{SF_LOOP_FORWARD, 3000, 9001}},
                     {"--crossfade", "10", "--normalize"},
                     "a.kvx"},
        dry_run_case{
            {"loop_found"}, "a.wav", {wav16, 1, 44100}, 30000, {}, {"--find-loop"}, "a.kvx"},
        // An odd count of 8-bit samples: the data chunk's pad byte, and a sampler chunk.
        dry_run_case{{"wave_with_loop_and_pad_byte"},
                     "a.wav",
                     {wav16, 1, 22050},
                     1001,
                     {{SF_LOOP_FORWARD, 100, 1001}},
                     {"-w", "-b", "8"},
                     "a.prep.wav"},
        dry_run_case{{"wave_without_loop"},
                     "a.flac",
                     {flac16, 2, 32000},
                     4000,
                     {},
                     {"--wave", "-c", "2"},
                     "a.prep.wav"},
        // Frames counted by decoding: the container does not bound them.
        dry_run_case{
            {"flac_cut_short"}, "a.flac", {flac16, 1, 44100}, 30000, {}, {}, "a.kvx", 20000},
        dry_run_case{{"lossy_with_a_loop_given"},
                     "a.ogg",
                     {vorbis, 1, 44100},
                     20000,
                     {},
                     {"-l", "5000"},
                     "a.kvx"},
        dry_run_case{{"output_named"},
                     "a.wav",
                     {wav16, 1, 44100},
                     3000,
                     {},
                     {"-o", "b.kvx", "-r", "8270"},
                     "b.kvx"}),
    test::case_name{});

}  // namespace
}  // namespace rondo
