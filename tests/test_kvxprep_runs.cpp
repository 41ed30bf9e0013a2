// Runs the built kvxprep the way a user does, on sound files the tests write: its statuses,
// what it says on standard error, and every file it leaves behind or does not.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kvx/header_layout.hpp"
#include "support/case_table.hpp"
#include "support/deep_tree.hpp"
#include "support/kvxprep_runs.hpp"
#include "support/sound_files.hpp"
#include "support/wave_builder.hpp"

namespace rondo {
namespace {

namespace fs = std::filesystem;
using test::bytes;
using test::sound_format;
using test::sound_loop;
using test::utf8;

// Each constant joins a container and a sample encoding into the one format value that libsndfile
// takes; masking with SF_FORMAT_SUBMASK gives the encoding back, as the CutShort test does to find
// its 16-bit inputs.
constexpr int wav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int wav24 = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
constexpr int wav_u8 = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
constexpr int wav_float = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
constexpr int aiff16 = SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
constexpr int flac16 = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;

// Two tones on each channel, different on each, so that a mix, a channel and a loop all show.
std::vector<double> tones(std::size_t frames, int channels, double shift = 0.0) {
  // Filled with interleaved samples, frames × channels of them; zero frames give an empty vector.
  std::vector<double> x;
  // Frames are the outer loop and channels the inner one, since libsndfile reads and writes
  // interleaved frames. Swapping the loops would put the channels one behind the other.
  for (std::size_t n = 0; n < frames; ++n) {
    for (int c = 0; c < channels; ++c) {
      const double t = static_cast<double>(n);
      // The channel number is a phase in radians, so the first tone sets the channels apart, while
      // the second tone is the same on each. Frequencies are in cycles per frame: 0.01 is 441 Hz
      // at 44100 and 480 Hz at 48000. The two amplitudes add up to 0.6 at most, so no sample
      // reaches full scale.
      x.push_back(0.4 * std::sin(2 * std::numbers::pi * (0.01 + shift) * t + c) +
                  0.2 * std::sin(2 * std::numbers::pi * 0.173 * t));
    }
  }
  return x;
}

// The channel count is taken from the format for both the samples and the file, so the two cannot
// disagree. A different shift gives a file of the same shape with another first tone, for tests
// that must tell two inputs' outputs apart.
void write_tones(const fs::path& path, const sound_format& format, std::size_t frames,
                 const std::vector<sound_loop>& loops = {}, double shift = 0.0) {
  test::write_sound(path, format, tones(frames, format.channels, shift), loops);
}

using setup_step = std::function<void(const fs::path&)>;

// Returns the step instead of writing at once, because the tables of rows are built before a
// test's folder is there. Many rows rely on the defaults: an empty format stands for a 44100 Hz
// WAVE file of 16 bits, and 1000 frames give the 2256 bytes that the verbose rows expect.
setup_step tone_file(std::string name, sound_format format = {}, std::size_t frames = 1000,
                     std::vector<sound_loop> loops = {}) {
  // Everything is captured by value: the parameters are gone when the step runs, so a capture by
  // reference would dangle.
  return [=](const fs::path& dir) {
    // For kit/sub/a.wav this makes kit and kit/sub. For a plain a.wav the parent is the test's
    // folder itself, which is there already, and that is no error.
    fs::create_directories((dir / name).parent_path());
    write_tones(dir / name, format, frames, loops);
  };
}

// The same kind of deferred step for content given byte by byte. The name decides whether kvxprep
// takes the file for a candidate, and the content need not fit the name.
setup_step bytes_file(std::string name, bytes content) {
  return [=](const fs::path& dir) {
    fs::create_directories((dir / name).parent_path());
    test::write_bytes(dir / name, content);
  };
}

// A second name of a file there is.
setup_step hard_link(std::string name, std::string target) {
  // The target has to exist when the step runs, so the row must list the step that writes it
  // first: b.wav comes before the link a.kvx. Both paths are joined with dir, unlike the target of
  // folder_link.
  return [=](const fs::path& dir) { fs::create_hard_link(dir / target, dir / name); };
}

// A loop of 13 frames at 32000 Hz behind 3000 frames, and nothing behind it.
const setup_step thirteen_frame_loop =
    tone_file("a.wav", {wav16, 1, 32000}, 3013, {{SF_LOOP_FORWARD, 3000, 3013}});

// A CAF file whose description chunk is cut off behind its size.
const bytes broken_caf{'c', 'a', 'f', 'f', 0, 1, 0, 0, 'd', 'e', 's', 'c', 0, 0, 0, 0,
                       0,   0,   0,   0,   0, 0, 0, 0, 0,   0,   0,   0,   0, 0, 0, 0};

// An MP3 file whose frames behind the first few hundred bytes are partly overwritten with noise,
// as a bad copy leaves it: its decoder has its own words to say about it.
const setup_step damaged_mp3 = [](const fs::path& dir) {
  // The row damaged_mp3_quiet names this same file on its command line and expects hit.kvx from
  // it, so the names have to change together.
  const fs::path file = dir / "hit.mp3";
  try {
    // One second of mono. A libsndfile built without MPEG support throws here through write_sound,
    // and the step turns that into a skip instead of a failure.
    write_tones(file, {SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 1, 44100}, 44100);
  } catch (const std::runtime_error& error) {
    // GTEST_SKIP returns from this lambda alone, not from the test that called it, which is why
    // the test asks IsSkipped() after its setup.
    GTEST_SKIP() << "this libsndfile writes no MPEG: " << error.what();
  }
  bytes content = test::read_bytes(file);
  // A fixed start value makes the damage the same on each run, so the row cannot pass on one run
  // and fail on the next by chance.
  std::uint32_t noise = 1;
  // The first 400 bytes stay as written, so that the file can still be recognised as MPEG audio.
  for (std::size_t i = 400; i < content.size(); ++i) {
    // A linear congruential step modulo 2^32; the overflow is wanted and well defined for an
    // unsigned type. The first value is 1664525 + 1013904223 = 1015568748.
    noise = noise * 1664525U + 1013904223U;
    // The top byte is below 77 in about 77 of 256 cases, so some 30% of the bytes are replaced.
    // The first value has the top byte 60, so byte 400 is overwritten, with bits 16 to 23 of that
    // value: 136.
    if ((noise >> 24) < 77) {
      content[i] = static_cast<std::uint8_t>(noise >> 16);
    }
  }
  // Written back under the same name and with the same length, since bytes were replaced and none
  // added or removed.
  test::write_bytes(file, content);
};

// A WAVE file whose format tag names no encoding there is.
bytes unknown_encoding_wave() {
  bytes fmt{0x34, 0x12, 1, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16, 0};
  // The chunks are put together as for a good file, so that the encoding is what stops the
  // reading. The row with kit/odd.wav expects the words for a file that cannot be decoded, not
  // those for an unknown format.
  return test::riff({test::chunk("fmt ", fmt), test::chunk("data", bytes(200, 0))});
}

// What a Windows run cannot be made to meet, and why; empty elsewhere.
#ifdef _WIN32
constexpr std::string_view without_devices = "Windows has no /dev/null to name as an input";
// Each of these texts does two jobs: being non-empty it tells a test to skip, and it is also the
// reason printed with the skip.
constexpr std::string_view without_read_permission =
    "Windows permission bits deny no reading: std::filesystem sets only the read-only attribute";
constexpr std::string_view without_descriptor_limit =
    "Windows has no limit on a process's descriptors to lower from a shell";
constexpr std::string_view without_folder_links =
    "wine makes no symbolic links or junctions (CreateSymbolicLinkW is a stub)";
#else
// A string_view without an initializer is empty, so the empty() checks let the tests run on these
// systems.
constexpr std::string_view without_devices;
constexpr std::string_view without_read_permission;
constexpr std::string_view without_descriptor_limit;
constexpr std::string_view without_folder_links;
#endif

setup_step folder(std::string name) {
  // Makes the parents too: a.kvx/inside leaves a folder where the output file a.kvx should go, and
  // one that is not empty. Folders do not appear in files_after, so such a step adds no name
  // there.
  return [=](const fs::path& dir) { fs::create_directories(dir / name); };
}

// A tone in folders named letter for letter, as a folder listing shows them.
setup_step literal_tone(std::vector<std::string> folders, std::string name) {
  return [=](const fs::path& dir) {
    write_tones(dir / "tone.tmp.wav", {}, 1000, {});
    const bytes tone = test::read_bytes(dir / "tone.tmp.wav");
    fs::remove(dir / "tone.tmp.wav");
    test::write_literally(dir, folders, name, tone);
  };
}

// Entries that are no files to read, where this system's tests can make them.
setup_step fifo_entry(std::string name) {
  return [=](const fs::path& dir) { test::make_fifo(dir / name); };
}
setup_step socket_entry(std::string name) {
  return [=](const fs::path& dir) { test::make_socket(dir / name); };
}
setup_step dangling_link(std::string name) {
  return [=](const fs::path& dir) { test::make_symlink("nowhere", dir / name); };
}

// A symbolic link to a folder there is, where this system's tests can make one.
setup_step folder_link(std::string name, std::string target) {
  return [=](const fs::path& dir) {
    // As in the other steps, the skip leaves only the lambda; the test itself stops at its
    // IsSkipped() check.
    if (!without_folder_links.empty()) {
      GTEST_SKIP() << without_folder_links;
    }
    // The target is stored as given and not joined with dir, because a relative link is resolved
    // from the folder it lies in: kit/link with ../elsewhere leads to elsewhere beside kit. The
    // folder kit must be there already, so a step that makes it goes first.
    fs::create_directory_symlink(target, dir / name);
  };
}

// ---- Statuses, messages and the files left

struct run_case {
  std::string name = {};
  std::vector<setup_step> setup = {};
  std::vector<std::string> args = {};
  int status = 0;
  std::u8string out = {};  // a dry run's lines
  std::u8string err = {};
  bool err_holds = false;  // err is only a part of what is printed
  // The complete list of files, inputs included, in byte order: it is compared element by element,
  // so a.kvx stands before a.wav and kit/.DS_Store before kit/._good.wav. Left empty, it demands
  // that no file be there at all.
  std::vector<std::string> files_after = {};
  // Needed beside files_after, because files() lists no folders and an empty folder left behind
  // would go unnoticed there.
  std::vector<std::string> folders_absent = {};  // after the run
};

// gtest prints a row by its name, whose printer is found here by the row's own namespace.
using test::operator<<;

// The base fixture brings dir_, files(), read_file() and kvxprep(); the interface adds the row.
// Rows share names such as a.wav and list the files completely, so they depend on not seeing one
// another's files.
class KvxprepRun : public test::kvxprep_test, public ::testing::WithParamInterface<run_case> {};

TEST_P(KvxprepRun, EndsAsItShould) {
  const run_case& c = GetParam();
  for (const setup_step& step : c.setup) {
    step(dir_);
  }
  if (IsSkipped()) {
    return;
  }
  // Only regular files are read: a FIFO would wait for a writer.
  std::map<std::string, bytes> before;
  for (const std::string& name : files()) {
    if (fs::is_regular_file(path(name))) {
      before[name] = read_file(name);
    }
  }
  const test::program_result result = kvxprep(c.args);
  EXPECT_EQ(result.exit_status, c.status);
  EXPECT_EQ(result.out, utf8(c.out));
  if (c.err_holds) {
    EXPECT_NE(result.err.find(utf8(c.err)), std::string::npos) << result.err;
  } else {
    EXPECT_EQ(result.err, utf8(c.err));
  }
  EXPECT_EQ(files(), c.files_after);
  for (const std::string& folder : c.folders_absent) {
    EXPECT_FALSE(fs::exists(path(folder))) << folder;
  }
  // Whatever happens, no file that was there is changed, and least of all an input.
  for (const auto& [name, content] : before) {
    EXPECT_EQ(read_file(name), content) << name;
  }
}

// Serves on both sides of the choice of candidates: as bad.wav it must be refused by name, as
// notes.txt or cover.jpg in a folder it must be passed over without a word.
const bytes not_sound{'h', 'e', 'l', 'l', 'o', '\n'};

// A WAVE file with a format chunk and no frames at all.
const setup_step no_frames = [](const fs::path& dir) {
  test::write_sound(dir / "empty.wav", {}, std::vector<double>{});
};

// An Ogg Vorbis file cut inside its headers, where libvorbis gives up half-way.
const setup_step cut_ogg = [](const fs::path& dir) {
  // Written whole first and cut afterwards, so the first 100 bytes are those of a real Ogg stream.
  // The row asks only for the file's name in the message and leaves the reason open.
  write_tones(dir / "cut.ogg", {SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100}, 4000);
  fs::resize_file(dir / "cut.ogg", 100);
};

INSTANTIATE_TEST_SUITE_P(
    Runs, KvxprepRun,
    ::testing::Values(
        run_case{
            .name = "no_input",
            .status = 3,
            .err = u8"入力ファイルがありません。使い方は「kvxprep --help」で表示します。\n",
        },
        run_case{.name = "unknown_option",
                 .setup = {tone_file("a.wav")},
                 .args = {"-x", "a.wav"},
                 .status = 3,
                 .err = u8"オプション[-x]は使えません。使い方は「kvxprep --help」で表示します。\n",
                 .err_holds = false,
                 .files_after = {"a.wav"}},
        run_case{.name = "rate_refused",
                 .setup = {tone_file("a.wav")},
                 .args = {"a.wav", "--rate=48000"},
                 .status = 3,
                 .err = u8"オプション[--rate]の値[48000]は使えません。使い方は「kvxprep "
                        u8"--help」で表示します。\n",
                 .err_holds = false,
                 .files_after = {"a.wav"}},
        run_case{.name = "loop_cents_refused",
                 .setup = {tone_file("a.wav")},
                 .args = {"--loop-cents", "0", "a.wav"},
                 .status = 3,
                 .err = u8"オプション[--loop-cents]の値[0]は使えません。使い方は「kvxprep "
                        u8"--help」で表示します。\n",
                 .err_holds = false,
                 .files_after = {"a.wav"}},
        run_case{
            .name = "value_missing",
            .setup = {tone_file("a.wav")},
            .args = {"a.wav", "-j"},
            .status = 3,
            .err = u8"オプション[-j]には値が必要です。使い方は「kvxprep --help」で表示します。\n",
            .err_holds = false,
            .files_after = {"a.wav"}},
        run_case{.name = "output_for_a_folder_of_two",
                 .setup = {tone_file("kit/a.wav"), tone_file("kit/b.wav")},
                 .args = {"-o", "x.kvx", "kit"},
                 .status = 3,
                 .err = u8"オプション[--output]は入力が1つのときだけ使えます。使い方は「kvxprep "
                        u8"--help」で表示します。\n",
                 .err_holds = false,
                 .files_after = {"kit/a.wav", "kit/b.wav"}},
        run_case{.name = "output_with_output_dir",
                 .setup = {tone_file("a.wav")},
                 .args = {"-o", "x.kvx", "-d", ".", "a.wav"},
                 .status = 3,
                 .err = u8"オプション[--output]と[--output-dir]"
                        u8"は同時に使えません。使い方は「kvxprep --help」で表示します。\n",
                 .err_holds = false,
                 .files_after = {"a.wav"}},
        run_case{.name = "output_dir_missing",
                 .setup = {tone_file("a.wav")},
                 .args = {"-d", "nowhere", "a.wav"},
                 .status = 1,
                 .err = u8"フォルダー[nowhere]が見つかりません。\n",

                 .err_holds = false,
                 .files_after = {"a.wav"}},
        run_case{.name = "folder_without_sound_files",
                 .setup = {bytes_file("kit/notes.txt", not_sound), tone_file("kit/sub/a.wav")},
                 .args = {"kit"},
                 .status = 1,
                 .err = u8"フォルダー[kit]に変換する音声ファイルがありません。\n"
                        u8"フォルダー[kit]の中のフォルダーには音声ファイルが1個あります。"
                        u8"-R (--recursive) をつけると変換します。\n",
                 .err_holds = false,
                 .files_after = {"kit/notes.txt", "kit/sub/a.wav"}},
        // Entries named as sound files that are no files are skipped, each named under -v.
        run_case{
            .name = "folder_entries_that_are_no_files",
            .setup = {tone_file("kit/a.wav"), fifo_entry("kit/f.wav"), socket_entry("kit/s.WAV"),
                      dangling_link("kit/d.flac"), fifo_entry("kit/notes.txt")},
            .args = {"-v", "kit"},
            .status = 0,
            .err = u8"kit/a.wav -> kit/a.kvx: 44100Hz、16ビット、1000フレーム、2256バイト、"
                   u8"ループなし\n"
                   u8"ファイル[kit/d.flac]はリンクですが、その先にファイルがないので"
                   u8"変換しません。\n"
                   u8"ファイル[kit/f.wav]は通常のファイルではないので変換しません。\n"
                   u8"ファイル[kit/s.WAV]は通常のファイルではないので変換しません。\n",
            .files_after = {"kit/a.kvx", "kit/a.wav", "kit/d.flac", "kit/f.wav", "kit/notes.txt",
                            "kit/s.WAV"}},
        run_case{.name = "folder_entries_that_are_no_files_quietly",
                 .setup = {tone_file("kit/a.wav"), fifo_entry("kit/f.wav")},
                 .args = {"kit"},
                 .status = 0,
                 .err = u8"",
                 .files_after = {"kit/a.kvx", "kit/a.wav", "kit/f.wav"}},
        run_case{.name = "socket_named",
                 .setup = {socket_entry("s.wav")},
                 .args = {"s.wav"},
                 .status = 1,
                 .err = u8"ファイル[s.wav]は通常のファイルではありません。\n",
                 .files_after = {"s.wav"}},
        run_case{.name = "input_missing",
                 .args = {"nothere.wav"},
                 .status = 1,
                 .err = u8"ファイル[nothere.wav]が見つかりません。\n",

                 .err_holds = false},
        run_case{.name = "not_a_sound_file",
                 .setup = {bytes_file("bad.wav", not_sound)},
                 .args = {"bad.wav"},
                 .status = 1,
                 .err = u8"ファイル[bad.wav]は音声ファイルとして読めません (",

                 .err_holds = true,
                 .files_after = {"bad.wav"}},
        run_case{.name = "damaged_ogg",
                 .setup = {cut_ogg},
                 .args = {"cut.ogg"},
                 .status = 1,
                 .err = u8"ファイル[cut.ogg]",

                 .err_holds = true,
                 .files_after = {"cut.ogg"}},
        run_case{.name = "no_audio_frames",
                 .setup = {no_frames},
                 .args = {"empty.wav"},
                 .status = 1,
                 .err = u8"ファイル[empty.wav]には音声がありません。\n",

                 .err_holds = false,
                 .files_after = {"empty.wav"}},
        run_case{.name = "channel_beyond_the_channels",
                 .setup = {tone_file("stereo.wav", {wav24, 2, 48000})},
                 .args = {"-c", "3", "stereo.wav"},
                 .status = 1,
                 .err = u8"ファイル[stereo.wav]のチャンネルは2個です。チャンネル3は使えません。\n",

                 .err_holds = false,
                 .files_after = {"stereo.wav"}},
        run_case{.name = "loop_start_at_the_last_frame",
                 .setup = {tone_file("a.wav")},
                 .args = {"--loop", "999", "a.wav"},
                 .status = 1,
                 .err = u8"ファイル[a.wav]のループ開始999は最後のフレーム999以降です。\n",

                 .err_holds = false,
                 .files_after = {"a.wav"}},
        // 1000 frames at 44100 Hz are round(1000 × 4135 / 44100) = 94 frames at the lowest rate.
        run_case{
            .name = "fit_met_by_no_rate",
            .setup = {tone_file("a.wav")},
            .args = {"--fit", "100", "a.wav"},
            .status = 1,
            .err = u8"ファイル[a.wav]は100バイトに収まりません。いちばん小さくて188バイトです。\n",

            .err_holds = false,
            .files_after = {"a.wav"}},
        run_case{.name = "output_is_the_input",
                 .setup = {tone_file("a.wav")},
                 .args = {"-o", "a.wav", "a.wav"},
                 .status = 1,
                 .err = u8"[a.wav]",

                 .err_holds = true,
                 .files_after = {"a.wav"}},
        run_case{.name = "several_loops",
                 .setup = {tone_file("loops.wav", {}, 1000,
                                     {{SF_LOOP_FORWARD, 100, 300}, {SF_LOOP_FORWARD, 400, 900}})},
                 .args = {"loops.wav"},
                 .status = 0,
                 .err = u8"ファイル[loops.wav]にはループが2個あります。最初のループを使います。\n"
                        u8"ファイル[loops.wav]のループの段差は8.1 dBで、つなぎ目がクリックします。"
                        u8"--crossfadeでなめらかにできます。\n",

                 .err_holds = false,
                 .files_after = {"loops.kvx", "loops.wav"}},
        // A crossfade too short for the wrap: the loop holds two and a half periods of the main
        // tone, so the sides of the wrap are in antiphase (a thump), and the warning asks for a
        // longer fade.
        run_case{.name = "rough_after_a_crossfade",
                 .setup = {tone_file("pad.wav", {}, 1000, {{SF_LOOP_FORWARD, 100, 350}})},
                 .args = {"--crossfade", "1", "pad.wav"},
                 .status = 0,
                 .err = u8"ファイル[pad.wav]のループのつなぎ目は4.5 dBです (クロスフェードの後)。"
                        u8"--crossfadeを長くするとなめらかになります。\n",

                 .err_holds = false,
                 .files_after = {"pad.kvx", "pad.wav"}},
        run_case{.name = "several_loops_quiet",
                 .setup = {tone_file("loops.wav", {}, 1000,
                                     {{SF_LOOP_FORWARD, 100, 300}, {SF_LOOP_FORWARD, 400, 900}})},
                 .args = {"-q", "loops.wav"},
                 .status = 0,
                 .err = u8"",

                 .err_holds = false,
                 .files_after = {"loops.kvx", "loops.wav"}},
        run_case{.name = "backward_loop",
                 .setup = {tone_file("back.wav", {}, 1000, {{SF_LOOP_BACKWARD, 100, 300}})},
                 .args = {"back.wav"},
                 .status = 0,
                 .err = u8"ファイル[back.wav]"
                        u8"のループは前向きではありません。サンプラーは前向きにループします。\n"
                        u8"ファイル[back.wav]のループの段差は8.1 dBで、つなぎ目がクリックします。"
                        u8"--crossfadeでなめらかにできます。\n",

                 .err_holds = false,
                 .files_after = {"back.kvx", "back.wav"}},
        // libsndfile reads an AIFF sustain loop as forward whatever its play mode.
        run_case{.name = "aiff_loop",
                 .setup = {tone_file("pad.aiff", {aiff16, 1, 44100}, 1000,
                                     {{SF_LOOP_ALTERNATING, 100, 300}})},
                 .args = {"pad.aiff"},
                 .status = 0,
                 .err = u8"ファイル[pad.aiff]のループの段差は8.1 dBで、つなぎ目がクリックします。"
                        u8"--crossfadeでなめらかにできます。\n",

                 .err_holds = false,
                 .files_after = {"pad.aiff", "pad.kvx"}},
        run_case{.name = "loop_outside_the_audio",
                 .setup = {tone_file("out.wav", {}, 1000, {{SF_LOOP_FORWARD, 1000, 1500}})},
                 .args = {"out.wav"},
                 .status = 0,
                 .err = u8"ファイル[out.wav]のループは音声の外にあるため使いません。\n",

                 .err_holds = false,
                 .files_after = {"out.kvx", "out.wav"}},
        run_case{.name = "same_output_name",
                 .setup = {tone_file("kick.wav"), tone_file("kick.aiff", {aiff16, 1, 44100})},
                 .args = {"kick.wav", "kick.aiff"},
                 .status = 1,
                 .err = u8"ファイル[kick.aiff]の出力[kick.kvx]は、先の入力[kick.wav]"
                        u8"の出力と同じ名前です。\n",

                 .err_holds = false,
                 .files_after = {"kick.aiff", "kick.kvx", "kick.wav"}},
        // Windows takes names that differ only in case for one file, and so do its plan and -n.
        run_case{.name = "same_output_name_but_for_case",
                 .setup = {tone_file("Kick.wav"), tone_file("kick.aiff", {aiff16, 1, 44100})},
                 .args = {"Kick.wav", "kick.aiff"},
                 .status = test::on_windows ? 1 : 0,
                 .err = test::on_windows ? u8"ファイル[kick.aiff]の出力[kick.kvx]は、先の入力"
                                           u8"[Kick.wav]の出力と同じ名前です。\n"
                                         : u8"",
                 .files_after = test::on_windows
                                    ? std::vector<std::string>{"Kick.kvx", "Kick.wav", "kick.aiff"}
                                    : std::vector<std::string>{"Kick.kvx", "Kick.wav", "kick.aiff",
                                                               "kick.kvx"}},
        // Two names of one file, which only the file system knows: the output of the later
        // input meets the one just placed, whichever job is first to finish.
        run_case{.name = "same_output_through_a_link",
                 .setup = {tone_file("a.wav"), tone_file("a.aiff", {aiff16, 1, 44100}),
                           folder_link("here", ".")},
                 .args = {"-j", "2", "a.wav", "here/a.aiff"},
                 .status = 1,
                 .err = u8"ファイル[here/a.aiff]の出力[here/a.kvx]は、先の入力[a.wav]の出力と同じ"
                        u8"名前です。\n",
                 .files_after = {"a.aiff", "a.kvx", "a.wav"}},
        run_case{.name = "output_is_another_input",
                 .setup = {tone_file("s/kick.wav"), tone_file("s/kick.prep.wav")},
                 .args = {"-w", "s/kick.wav", "s/kick.prep.wav"},
                 .status = 1,
                 .err = u8"ファイル[s/kick.wav]の出力[s/kick.prep.wav]は、"
                        u8"入力[s/kick.prep.wav]と同じファイルです。\n",
                 .files_after = {"s/kick.prep.prep.wav", "s/kick.prep.wav", "s/kick.wav"}},
        // Whichever job runs first, the output name that leads to the other input is refused.
        run_case{.name = "output_by_another_name_is_another_input",
                 .setup = {tone_file("a.wav"), tone_file("b.wav"), hard_link("a.kvx", "b.wav")},
                 .args = {"-j", "2", "a.wav", "b.wav"},
                 .status = 1,
                 .err = u8"ファイル[a.wav]の出力[a.kvx]は、入力[b.wav]と同じファイルです。\n",
                 .files_after = {"a.kvx", "a.wav", "b.kvx", "b.wav"}},
        run_case{
            .name = "folder_candidates_named_and_other_names_skipped",
            .setup = {tone_file("kit/good.wav"), bytes_file("kit/bad.wav", not_sound),
                      bytes_file("kit/empty.aif", {}), bytes_file("kit/cut.caf", broken_caf),
                      bytes_file("kit/odd.wav", unknown_encoding_wave()),
                      bytes_file("kit/._good.wav", not_sound),
                      bytes_file("kit/.DS_Store", not_sound),
                      bytes_file("kit/notes.txt", not_sound),
                      bytes_file("kit/cover.jpg", not_sound), bytes_file("kit/old.kvx", not_sound)},
            .args = {"-q", "kit/"},
            .status = 1,
            .err = u8"ファイル[kit/bad.wav]は音声ファイルとして読めません "
                   u8"(フォーマットがわかりません)。\n"
                   u8"ファイル[kit/cut.caf]は音声ファイルとして読めません "
                   u8"(データが正しくありません)。\n"
                   u8"ファイル[kit/empty.aif]は音声ファイルとして読めません "
                   u8"(フォーマットがわかりません)。\n"
                   u8"ファイル[kit/odd.wav]は音声ファイルとして読めません "
                   u8"(デコードできません)。\n",
            .files_after = {"kit/.DS_Store", "kit/._good.wav", "kit/bad.wav", "kit/cover.jpg",
                            "kit/cut.caf", "kit/empty.aif", "kit/good.kvx", "kit/good.wav",
                            "kit/notes.txt", "kit/odd.wav", "kit/old.kvx"}},
        run_case{.name = "not_a_regular_file",
                 .setup = {[](const fs::path&) {
                   if (!without_devices.empty()) {
                     GTEST_SKIP() << without_devices;
                   }
                 }},
                 .args = {"/dev/null"},
                 .status = 1,
                 .err = u8"ファイル[/dev/null]は通常のファイルではありません。\n"},
        run_case{.name = "damaged_mp3_quiet",
                 .setup = {damaged_mp3},
                 .args = {"-q", "hit.mp3"},
                 .status = 0,
                 .err = u8"",
                 .files_after = {"hit.kvx", "hit.mp3"}},
        run_case{.name = "each_container_into_output_dir",
                 .setup = {tone_file("kit/a.aiff", {aiff16, 1, 22050}),
                           tone_file("kit/b.flac", {flac16, 2, 48000}),
                           tone_file("kit/c.wav", {wav_float, 1, 96000}),
                           tone_file("kit/d.w64", {SF_FORMAT_W64 | SF_FORMAT_PCM_24, 1, 44100}),
                           tone_file("kit/e.caf", {SF_FORMAT_CAF | SF_FORMAT_PCM_16, 1, 8000}),
                           bytes_file("kit/f.txt", not_sound),
                           [](const fs::path& dir) { fs::create_directory(dir / "out"); }},
                 .args = {"-d", "out", "kit"},
                 .status = 0,
                 .err = u8"",

                 .err_holds = false,
                 .files_after = {"kit/a.aiff", "kit/b.flac", "kit/c.wav", "kit/d.w64", "kit/e.caf",
                                 "kit/f.txt", "out/a.kvx", "out/b.kvx", "out/c.kvx", "out/d.kvx",
                                 "out/e.kvx"}},
        // ---- --verbose: a line for each output written, in the order of the inputs
        // 1000 frames copied as they are: 256 + 2000 bytes.
        run_case{
            .name = "verbose_as_it_is",
            .setup = {tone_file("a.wav")},
            .args = {"-v", "a.wav"},
            .status = 0,
            .err = u8"a.wav -> a.kvx: 44100Hz、16ビット、1000フレーム、2256バイト、ループなし\n",
            .files_after = {"a.kvx", "a.wav"}},
        // --quiet silences the warnings, not the lines asked for. The first loop ends behind
        // frame 299: 300 frames, 256 + 600 bytes.
        run_case{.name = "verbose_quiet_keeps_its_line",
                 .setup = {tone_file("loops.wav", {}, 1000,
                                     {{SF_LOOP_FORWARD, 100, 300}, {SF_LOOP_FORWARD, 400, 900}})},
                 .args = {"-q", "-v", "loops.wav"},
                 .status = 0,
                 .err = u8"loops.wav -> loops.kvx: 44100Hz、16ビット、300フレーム、856バイト、"
                        u8"ループ開始100、長さ200フレーム\n",
                 .files_after = {"loops.kvx", "loops.wav"}},
        // At 44100 / 48000 the loop start 3000 is 2756, the loop of 6001 frames 5513.42, made
        // 5513: it plays 1200 log2(5513.42 / 5513) = +0.13 cents higher. 8269 frames.
        run_case{.name = "verbose_resampled_loop_and_its_pitch",
                 .setup = {tone_file("daw.wav", {wav24, 1, 48000}, 12000,
                                     {{SF_LOOP_FORWARD, 3000, 9001}})},
                 .args = {"-q", "--verbose", "daw.wav"},
                 .status = 0,
                 .err = u8"daw.wav -> daw.kvx: 44100Hz、16ビット、8269フレーム、16794バイト、"
                        u8"ループ開始2756、長さ5513フレーム (ピッチ +0.13セント)\n",
                 .files_after = {"daw.kvx", "daw.wav"}},
        // At 8270 / 44100 the loop start 1300 is 243.79, made 244, and the loop of 1000 frames
        // 187.53, made 188: 1200 log2(187.53 / 188) = -4.35 cents, within the 5 cents allowed.
        // The WAVE file holds 112 bytes of chunks (a sampler chunk among them) and 432 frames of
        // 8 bits.
        run_case{.name = "verbose_wave_pitch_lower",
                 .setup = {tone_file("a.wav", {}, 3000, {{SF_LOOP_FORWARD, 1300, 2300}})},
                 .args = {"-v", "-q", "-w", "-b", "8", "-r", "8270", "--loop-cents", "5", "a.wav"},
                 .status = 0,
                 .err = u8"a.wav -> a.prep.wav: 8270Hz、8ビット、432フレーム、544バイト、"
                        u8"ループ開始244、長さ188フレーム (ピッチ -4.35セント)\n",
                 .files_after = {"a.prep.wav", "a.wav"}},
        // By default it misses 1 cent, and is converted as 2 repeats of itself: 375.06 frames,
        // made 375, +0.26 cents; 619 frames, and a pad byte.
        run_case{.name = "verbose_wave_loop_as_two_repeats",
                 .setup = {tone_file("a.wav", {}, 3000, {{SF_LOOP_FORWARD, 1300, 2300}})},
                 .args = {"-v", "-q", "-w", "-b", "8", "-r", "8270", "a.wav"},
                 .status = 0,
                 .err = u8"a.wav -> a.prep.wav: 8270Hz、8ビット、619フレーム、732バイト、"
                        u8"ループ開始244、長さ375フレーム (ピッチ +0.26セント、ループ2回分)\n",
                 .files_after = {"a.prep.wav", "a.wav"}},
        // 13 frames at 32000 Hz are 8.96 at 22050: 9 frames would be 8.13 cents flat. The fewest
        // repeats within 1 cent are 22 (197.07 frames, made 197); within 0.01 cents none up to
        // 64, and the nearest are 47 (421 frames, +0.07 cents). The 3000 frames before the loop
        // are 2067.
        run_case{.name = "dry_run_short_loop_as_repeats",
                 .setup = {thirteen_frame_loop},
                 .args = {"-n", "-r", "22050", "a.wav"},
                 .status = 0,
                 .out = u8"a.wav -> a.kvx: 22050Hz、16ビット、2264フレーム、4784バイト、"
                        u8"ループ開始2067、長さ197フレーム (ピッチ +0.63セント、ループ22回分)\n",
                 .files_after = {"a.wav"}},
        run_case{.name = "loop_cents_met_by_no_repeats",
                 .setup = {thirteen_frame_loop},
                 .args = {"-n", "-r", "22050", "--loop-cents", "0.01", "a.wav"},
                 .status = 0,
                 .out = u8"a.wav -> a.kvx: 22050Hz、16ビット、2488フレーム、5232バイト、"
                        u8"ループ開始2067、長さ421フレーム (ピッチ +0.07セント、ループ47回分)\n",
                 .err = u8"ファイル[a.wav]のループのピッチは+0.07セントずれています。"
                        u8"上限の中でいちばん近いループ47回分でも、--loop-centsに入りません。\n",
                 .files_after = {"a.wav"}},
        // 4200 bytes hold the body of 2076 frames with its loop once, and no more than 3 repeats
        // (27 frames), none of which comes nearer.
        run_case{.name = "loop_repeats_within_fit",
                 .setup = {thirteen_frame_loop},
                 .args = {"-n", "-r", "22050", "--fit", "4200", "a.wav"},
                 .status = 0,
                 .out = u8"a.wav -> a.kvx: 22050Hz、16ビット、2076フレーム、4408バイト、"
                        u8"ループ開始2067、長さ9フレーム (ピッチ -8.13セント)\n",
                 .err = u8"ファイル[a.wav]のループのピッチは-8.13セントずれています。"
                        u8"上限の中でいちばん近いループ1回分でも、--loop-centsに入りません。\n",
                 .files_after = {"a.wav"}},
        run_case{.name = "verbose_lines_in_the_order_of_the_inputs",
                 .setup = {tone_file("kit/a.wav"), tone_file("kit/b.wav", {}, 500),
                           tone_file("kit/c.wav", {}, 300), bytes_file("kit/d.wav", not_sound)},
                 .args = {"-v", "-j", "4", "kit/"},
                 .status = 1,
                 .err = u8"kit/a.wav -> kit/a.kvx: 44100Hz、16ビット、1000フレーム、2256バイト、"
                        u8"ループなし\n"
                        u8"kit/b.wav -> kit/b.kvx: 44100Hz、16ビット、500フレーム、1256バイト、"
                        u8"ループなし\n"
                        u8"kit/c.wav -> kit/c.kvx: 44100Hz、16ビット、300フレーム、856バイト、"
                        u8"ループなし\n"
                        u8"ファイル[kit/d.wav]は音声ファイルとして読めません "
                        u8"(フォーマットがわかりません)。\n",
                 .files_after = {"kit/a.kvx", "kit/a.wav", "kit/b.kvx", "kit/b.wav", "kit/c.kvx",
                                 "kit/c.wav", "kit/d.wav"}},
        // ---- --dry-run: the same lines from the plan, and nothing written
        run_case{.name = "dry_run_writes_nothing",
                 .setup = {tone_file("a.wav")},
                 .args = {"-n", "-w", "a.wav"},
                 .status = 0,
                 .out = u8"a.wav -> a.prep.wav: 44100Hz、16ビット、1000フレーム、2044バイト、"
                        u8"ループなし\n",
                 .files_after = {"a.wav"}},
        // The plan's warnings as a real run gives them; the seam is known only from the samples.
        run_case{.name = "dry_run_warns_as_the_plan_does",
                 .setup = {tone_file("loops.wav", {}, 1000,
                                     {{SF_LOOP_FORWARD, 100, 300}, {SF_LOOP_FORWARD, 400, 900}})},
                 .args = {"--dry-run", "loops.wav"},
                 .status = 0,
                 .out = u8"loops.wav -> loops.kvx: 44100Hz、16ビット、300フレーム、856バイト、"
                        u8"ループ開始100、長さ200フレーム\n",
                 .err = u8"ファイル[loops.wav]にはループが2個あります。最初のループを使います。\n",
                 .files_after = {"loops.wav"}},
        run_case{.name = "dry_run_quiet",
                 .setup = {tone_file("loops.wav", {}, 1000,
                                     {{SF_LOOP_FORWARD, 100, 300}, {SF_LOOP_FORWARD, 400, 900}})},
                 .args = {"-nq", "loops.wav"},
                 .status = 0,
                 .out = u8"loops.wav -> loops.kvx: 44100Hz、16ビット、300フレーム、856バイト、"
                        u8"ループ開始100、長さ200フレーム\n",
                 .files_after = {"loops.wav"}},
        run_case{.name = "dry_run_loop_start_too_late",
                 .setup = {tone_file("a.wav")},
                 .args = {"-n", "--loop", "999", "a.wav"},
                 .status = 1,
                 .err = u8"ファイル[a.wav]のループ開始999は最後のフレーム999以降です。\n",
                 .files_after = {"a.wav"}},
        run_case{
            .name = "dry_run_rate_refused",
            .setup = {tone_file("low.wav", {wav16, 1, 800})},
            .args = {"-n", "low.wav"},
            .status = 1,
            .err = u8"ファイル[low.wav]の周波数800Hzは変換できません (1000Hzから768000Hzまで)。\n",
            .files_after = {"low.wav"}},
        run_case{
            .name = "dry_run_fit_met_by_no_rate",
            .setup = {tone_file("a.wav")},
            .args = {"-n", "--fit", "100", "a.wav"},
            .status = 1,
            .err = u8"ファイル[a.wav]は100バイトに収まりません。いちばん小さくて188バイトです。\n",
            .files_after = {"a.wav"}},
        run_case{.name = "dry_run_output_is_the_input",
                 .setup = {tone_file("a.wav")},
                 .args = {"-n", "-o", "a.wav", "a.wav"},
                 .status = 1,
                 .err = u8"ファイル[a.wav]が開けません。\n",
                 .files_after = {"a.wav"}},
        run_case{.name = "dry_run_output_is_a_folder",
                 .setup = {tone_file("a.wav"), folder("a.kvx/inside")},
                 .args = {"-n", "a.wav"},
                 .status = 1,
                 .err = u8"ファイル[a.kvx]が開けません。\n",
                 .files_after = {"a.wav"}},
        run_case{.name = "dry_run_same_output_name",
                 .setup = {tone_file("kick.wav"), tone_file("kick.aiff", {aiff16, 1, 44100})},
                 .args = {"-n", "kick.wav", "kick.aiff"},
                 .status = 1,
                 .out = u8"kick.wav -> kick.kvx: 44100Hz、16ビット、1000フレーム、2256バイト、"
                        u8"ループなし\n",
                 .err = u8"ファイル[kick.aiff]の出力[kick.kvx]は、先の入力[kick.wav]"
                        u8"の出力と同じ名前です。\n",
                 .files_after = {"kick.aiff", "kick.wav"}},
        // Two names of one output are one output before either is written.
        run_case{.name = "dry_run_same_output_by_another_spelling",
                 .setup = {tone_file("kick.wav")},
                 .args = {"-n", "kick.wav", "./kick.wav"},
                 .status = 1,
                 .out = u8"kick.wav -> kick.kvx: 44100Hz、16ビット、1000フレーム、2256バイト、"
                        u8"ループなし\n",
                 .err = u8"ファイル[./kick.wav]の出力[./kick.kvx]は、先の入力[kick.wav]"
                        u8"の出力と同じ名前です。\n",
                 .files_after = {"kick.wav"}},
        run_case{.name = "dry_run_same_output_name_but_for_case",
                 .setup = {tone_file("Kick.wav"), tone_file("kick.aiff", {aiff16, 1, 44100})},
                 .args = {"-n", "Kick.wav", "kick.aiff"},
                 .status = test::on_windows ? 1 : 0,
                 .out = std::u8string(u8"Kick.wav -> Kick.kvx: 44100Hz、16ビット、1000フレーム、"
                                      u8"2256バイト、ループなし\n") +
                        (test::on_windows ? u8""
                                          : u8"kick.aiff -> kick.kvx: 44100Hz、16ビット、"
                                            u8"1000フレーム、2256バイト、ループなし\n"),
                 .err = test::on_windows ? u8"ファイル[kick.aiff]の出力[kick.kvx]は、先の入力"
                                           u8"[Kick.wav]の出力と同じ名前です。\n"
                                         : u8"",
                 .files_after = {"Kick.wav", "kick.aiff"}},
        run_case{.name = "dry_run_output_by_another_name_is_another_input",
                 .setup = {tone_file("a.wav"), tone_file("b.wav"), hard_link("a.kvx", "b.wav")},
                 .args = {"-n", "-j", "2", "a.wav", "b.wav"},
                 .status = 1,
                 .out = u8"b.wav -> b.kvx: 44100Hz、16ビット、1000フレーム、2256バイト、"
                        u8"ループなし\n",
                 .err = u8"ファイル[a.wav]の出力[a.kvx]は、入力[b.wav]と同じファイルです。\n",
                 .files_after = {"a.kvx", "a.wav", "b.wav"}},
        run_case{.name = "dry_run_output_dir_missing",
                 .setup = {tone_file("a.wav")},
                 .args = {"-n", "-d", "nowhere", "a.wav"},
                 .status = 1,
                 .err = u8"フォルダー[nowhere]が見つかりません。\n",
                 .files_after = {"a.wav"}},
        // ---- --recursive: the folders below are entered
        run_case{
            .name = "recursive_beside_the_inputs",
            .setup = {tone_file("kit/a.wav"), tone_file("kit/sub/b.wav"),
                      tone_file("kit/sub/deeper/c.flac", {flac16, 1, 44100}),
                      bytes_file("kit/sub/notes.txt", not_sound)},
            .args = {"-R", "kit"},
            .status = 0,
            .err = u8"",
            .files_after = {"kit/a.kvx", "kit/a.wav", "kit/sub/b.kvx", "kit/sub/b.wav",
                            "kit/sub/deeper/c.flac", "kit/sub/deeper/c.kvx", "kit/sub/notes.txt"}},
        // Under -d the tree is kept, and a folder is made only for an output that goes in.
        run_case{.name = "recursive_tree_kept_under_output_dir",
                 .setup = {tone_file("kit/a.wav"), tone_file("kit/sub/b.wav"),
                           tone_file("kit/sub/deeper/c.wav"), tone_file("kit/other/kick.wav"),
                           bytes_file("kit/empty/notes.txt", not_sound), folder("out")},
                 .args = {"--recursive", "-d", "out", "kit/"},
                 .status = 0,
                 .err = u8"",
                 .files_after = {"kit/a.wav", "kit/empty/notes.txt", "kit/other/kick.wav",
                                 "kit/sub/b.wav", "kit/sub/deeper/c.wav", "out/a.kvx",
                                 "out/other/kick.kvx", "out/sub/b.kvx", "out/sub/deeper/c.kvx"},
                 .folders_absent = {"out/empty"}},
        // The same own name in two folders is two outputs, not a clash.
        run_case{.name = "recursive_same_own_name_in_two_folders",
                 .setup = {tone_file("kit/a/kick.wav"), tone_file("kit/b/kick.wav"), folder("out")},
                 .args = {"-R", "-d", "out", "kit"},
                 .status = 0,
                 .err = u8"",
                 .files_after = {"kit/a/kick.wav", "kit/b/kick.wav", "out/a/kick.kvx",
                                 "out/b/kick.kvx"}},
        // The outputs' folder inside the tree is not entered: what lies there is no input.
        run_case{.name = "recursive_output_dir_inside_the_tree",
                 .setup = {tone_file("kit/a.wav"), tone_file("kit/out/old.wav")},
                 .args = {"-R", "-d", "kit/out", "kit/"},
                 .status = 0,
                 .err = u8"",
                 .files_after = {"kit/a.wav", "kit/out/a.kvx", "kit/out/old.wav"}},
        run_case{.name = "recursive_failed_input_makes_no_folder",
                 .setup = {bytes_file("kit/sub/bad.wav", not_sound), folder("out")},
                 .args = {"-R", "-d", "out", "kit/"},
                 .status = 1,
                 .err = u8"bad.wav]は音声ファイルとして読めません (フォーマットがわかりません)。\n",
                 .err_holds = true,
                 .files_after = {"kit/sub/bad.wav"},
                 .folders_absent = {"out/sub"}},
        run_case{.name = "recursive_dry_run_makes_no_folder",
                 .setup = {tone_file("kit/sub/b.wav"), folder("out")},
                 .args = {"-R", "-n", "-d", "out", "kit"},
                 .status = 0,
                 .out = std::u8string(test::on_windows ? u8"kit\\sub\\b.wav -> out\\sub\\b.kvx"
                                                       : u8"kit/sub/b.wav -> out/sub/b.kvx") +
                        u8": 44100Hz、16ビット、1000フレーム、2256バイト、ループなし\n",
                 .files_after = {"kit/sub/b.wav"},
                 .folders_absent = {"out/sub"}},
        run_case{.name = "recursive_link_to_a_folder_not_followed",
                 .setup = {tone_file("kit/a.wav"), tone_file("elsewhere/b.wav"),
                           folder_link("kit/link", "../elsewhere")},
                 .args = {"-R", "kit/"},
                 .status = 0,
                 .err = u8"",
                 .files_after = {"elsewhere/b.wav", "kit/a.kvx", "kit/a.wav"}},
        // Folders whose names Windows' own rules would change are read by their letters.
        run_case{.name = "recursive_folders_of_names_windows_changes",
                 .setup = {literal_tone({"kit", "sub "}, "a.wav"),
                           literal_tone({"kit", "sub."}, "b.wav"),
                           literal_tone({"kit", "con"}, "c.wav")},
                 .args = {"-R", "kit"},
                 .status = 0,
                 .err = u8"",
                 .files_after = {"kit/con/c.kvx", "kit/con/c.wav", "kit/sub /a.kvx",
                                 "kit/sub /a.wav", "kit/sub./b.kvx", "kit/sub./b.wav"}},
        run_case{.name = "recursive_folders_of_names_windows_changes_under_output_dir",
                 .setup = {literal_tone({"kit", "sub "}, "a.wav"),
                           literal_tone({"kit", "sub."}, "b.wav"),
                           literal_tone({"kit", "con"}, "c.wav"), folder("out")},
                 .args = {"-R", "-d", "out", "kit"},
                 .status = 0,
                 .err = u8"",
                 .files_after = {"kit/con/c.wav", "kit/sub /a.wav", "kit/sub./b.wav",
                                 "out/con/c.kvx", "out/sub /a.kvx", "out/sub./b.kvx"}},
        run_case{.name = "recursive_folder_without_sound_files",
                 .setup = {bytes_file("kit/sub/notes.txt", not_sound)},
                 .args = {"-R", "kit"},
                 .status = 1,
                 .err = u8"フォルダー[kit]に変換する音声ファイルがありません。\n",
                 .files_after = {"kit/sub/notes.txt"}},
        run_case{.name = "gain_outside_its_range",
                 .setup = {tone_file("a.wav")},
                 .args = {"--gain", "100", "a.wav"},
                 .status = 3,
                 .err = u8"オプション[--gain]の値[100]は-96から+96までにしてください。"
                        u8"使い方は「kvxprep --help」で表示します。\n",
                 .files_after = {"a.wav"}},
        run_case{.name = "gain_with_the_set_normalized",
                 .setup = {tone_file("a.wav"), tone_file("b.wav")},
                 .args = {"--normalize=set", "--gain", "-3", "a.wav", "b.wav"},
                 .status = 3,
                 .err = u8"オプション[--gain]は[--normalize=set]と同時に使えません。"
                        u8"[--normalize=set]がゲインを選びます。"
                        u8"使い方は「kvxprep --help」で表示します。\n",
                 .files_after = {"a.wav", "b.wav"}},
        // The first pass says nothing of its own: an input failed there is said once, as
        // without a set, and so is a warning of the plan.
        run_case{
            .name = "set_with_an_input_failed_in_its_first_pass",
            .setup = {tone_file("a.wav"), bytes_file("bad.wav", not_sound), tone_file("c.wav")},
            .args = {"--normalize=set", "--crossfade", "10", "a.wav", "bad.wav", "c.wav"},
            .status = 1,
            .err = u8"ファイル[a.wav]にはループがないため、クロスフェードしません。\n"
                   u8"ファイル[bad.wav]は音声ファイルとして読めません "
                   u8"(フォーマットがわかりません)。\n"
                   u8"ファイル[c.wav]にはループがないため、クロスフェードしません。\n",
            .files_after = {"a.kvx", "a.wav", "bad.wav", "c.kvx", "c.wav"}},
        run_case{
            .name = "set_in_a_dry_run",
            .setup = {tone_file("a.wav")},
            .args = {"-n", "--normalize=set", "a.wav"},
            .status = 0,
            .out = u8"a.wav -> a.kvx: 44100Hz、16ビット、1000フレーム、2256バイト、ループなし\n",
            .files_after = {"a.wav"}}),
    test::case_name{});

// For tests that need several runs, a comparison between runs, or special conditions for the
// process, which a run_case cannot express. gtest wants one fixture class for all tests of a suite
// name, so these do not share KvxprepRun.
class KvxprepPrograms : public test::kvxprep_test {};

// Takes the output of a plain --help as the model and then demands the same text where the option
// stands among others.
TEST_F(KvxprepPrograms, HelpAndVersionGoToStandardOutputWhereverTheyStand) {
  const test::program_result help = kvxprep({"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_TRUE(help.out.starts_with("usage: kvxprep [options] INPUT...\n")) << help.out;
  // One option stands for the list of options here, so that the check does not break whenever the
  // wording changes.
  EXPECT_NE(help.out.find("--keep-tail"), std::string::npos);
  EXPECT_EQ(help.err, "");
  // A real input, so that a program that went on to convert it would leave an a.kvx for the last
  // check to find.
  write_tones(path("a.wav"), {}, 100);
  // The second command line would be refused without --help, as -o goes with one input only and
  // two are given; asking for help has to win over that. The first list names its type because the
  // loop cannot deduce one from nested braces alone.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"a.wav", "--help"}, {"-q", "--help", "-o", "x", "a.wav", "b"}}) {
    const test::program_result again = kvxprep(args);
    EXPECT_EQ(again.exit_status, 0);
    EXPECT_EQ(again.out, help.out);
    EXPECT_EQ(again.err, "");
  }
  // The option stands behind an input, so the whole command line has to be looked through before
  // anything is converted.
  const test::program_result version = kvxprep({"a.wav", "--version"});
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.out, "kvxprep Ver.1.0.0\nCopyright (C) 2026 the RONDO developers\n");
  EXPECT_EQ(version.err, "");
  // One check for all the runs above: none of them has written an output.
  EXPECT_EQ(files(), std::vector<std::string>{"a.wav"});
}

TEST_F(KvxprepPrograms, OneBadInputNeverStopsTheOthersAndMessagesKeepTheInputsOrder) {
  // The inputs are two good files, one that is no sound, one that is not there, and one too short
  // for the loop asked for. This first one fails right at opening, while others still have work to
  // do.
  write_file("bad.wav", not_sound);
  write_tones(path("a.wav"), {wav24, 2, 48000}, 3000);
  write_tones(path("b.flac"), {flac16, 1, 44100}, 3000);
  // With 100 frames the last one is 99, so the loop start 150 is refused here, while the files of
  // 3000 frames accept it.
  write_tones(path("c.wav"), {}, 100);
  // Four jobs share five inputs, so the order in which they finish may differ from the order
  // given. --loop stands between two inputs and still applies to those before it.
  const test::program_result result =
      kvxprep({"-j", "4", "bad.wav", "a.wav", "nothere.wav", "b.flac", "--loop", "150", "c.wav"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, "");
  // Positions are compared instead of the whole text, which leaves room for other lines, such as
  // warnings about the loops of the good files.
  const std::size_t bad = result.err.find("[bad.wav]");
  const std::size_t missing = result.err.find("[nothere.wav]");
  const std::size_t channel =
      result.err.find(utf8(u8"ファイル[c.wav]のループ開始150は最後のフレーム99以降です。\n"));
  // npos is the largest value, so a message that is not found cannot count as coming early.
  // Together with the check that the third is found, the two comparisons prove that all three are
  // there.
  EXPECT_LT(bad, missing) << result.err;
  EXPECT_LT(missing, channel) << result.err;
  EXPECT_NE(channel, std::string::npos) << result.err;
  // Each good input has its output although inputs before and between them failed, and no failed
  // one has left a file.
  EXPECT_EQ(files(),
            (std::vector<std::string>{"a.kvx", "a.wav", "b.flac", "b.kvx", "bad.wav", "c.wav"}));
}

// The first of two inputs with one output name keeps its output, even when both run at once.
TEST_F(KvxprepPrograms, TheFirstOfTwoInputsWithOneOutputNameStands) {
  write_tones(path("kick.wav"), {wav24, 1, 48000}, 5000);
  // The shift gives this input another first tone, so its output would differ from that of
  // kick.wav and could not be mistaken for it.
  write_tones(path("kick.aiff"), {aiff16, 1, 44100}, 5000, {}, 0.003);
  // The model is made first, with no rival for the name and under another name, so the run below
  // does not touch it. ASSERT, because without it there is nothing to compare with.
  ASSERT_EQ(kvxprep({"-o", "alone.kvx", "kick.wav"}).exit_status, 0);
  // Two jobs let both inputs be worked on at once, where the second might finish first. The status
  // is 1 for the refused input although the other one succeeded.
  const test::program_result both = kvxprep({"-j", "2", "kick.wav", "kick.aiff"});
  EXPECT_EQ(both.exit_status, 1);
  EXPECT_EQ(read_file("kick.kvx"), read_file("alone.kvx"));
}

// A replaced output is whole: the old one goes only when the new one is complete.
TEST_F(KvxprepPrograms, AFailedRunLeavesAnExistingOutputAlone) {
  write_tones(path("a.wav"), {}, 1000);
  // 300 bytes of one value can be neither a new output, which would have 2256 bytes, nor the
  // beginning of one.
  const bytes old(300, 0x55);
  write_file("a.kvx", old);
  // Ten bytes are out of reach: at the lowest rate the 1000 frames still need 188.
  const test::program_result refused = kvxprep({"--fit", "10", "a.wav"});
  EXPECT_EQ(refused.exit_status, 1);
  EXPECT_EQ(read_file("a.kvx"), old);
  // The same name without the limit, so the old file is now in the way of a run that succeeds.
  ASSERT_EQ(kvxprep({"a.wav"}).exit_status, 0);
  // The exact size shows that the new file took the old one's place and was not written over it in
  // part or added to it: 256 bytes and 1000 frames of two bytes.
  EXPECT_EQ(read_file("a.kvx").size(), 256U + 2000U);
  // No intermediate file is left, neither by the refused run nor by the good one.
  EXPECT_EQ(files(), (std::vector<std::string>{"a.kvx", "a.wav"}));
}

// The outputs of --wave beside their inputs are not inputs of the next run over the folder, and
// what a run makes does not depend on how many jobs make it.
TEST_F(KvxprepPrograms, WaveTwiceOverAFolderMakesEachOutputOnce) {
  fs::create_directory(path("s"));
  // The loop is 4000 frames long, which is 40 whole turns of the first tone and 692 of the second.
  // Its seam is therefore smooth, and the runs below can expect no warning at all.
  write_tones(path("s/kick.wav"), {wav24, 2, 48000}, 6000, {{SF_LOOP_FORWARD, 1000, 5000}});
  write_tones(path("s/snare.flac"), {flac16, 1, 44100}, 4000);
  std::vector<std::map<std::string, bytes>> made;
  // The first run meets a folder without outputs, the other three find the .prep.wav files of the
  // run before. One job and two jobs each come twice, so a difference between runs and one between
  // job counts would both show.
  for (const std::string jobs : {"1", "1", "2", "2"}) {
    const test::program_result result = kvxprep({"-w", "-j", jobs, "s"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // If an output were taken for an input, s/kick.prep.prep.wav would be listed here from the
    // second run on. That name does appear when kick.prep.wav is given as an input by itself, as
    // the row output_is_another_input shows.
    EXPECT_EQ(files(), (std::vector<std::string>{"s/kick.prep.wav", "s/kick.wav", "s/snare.flac",
                                                 "s/snare.prep.wav"}));
    // Read at once, because the next run replaces both files.
    made.push_back(
        {{"kick", read_file("s/kick.prep.wav")}, {"snare", read_file("s/snare.prep.wav")}});
  }
  for (const auto& run : made) {
    // Equality is transitive, so comparing with the first run is enough; the first comparison is
    // of that run with itself.
    EXPECT_EQ(run, made.front());
  }
}

// Each reason an input cannot be opened has its own words. Unreadable by its mode, as the user
// nobody where the tests run as root, since root reads any file.
TEST_F(KvxprepPrograms, AnInputWithoutReadPermissionIsNamedSo) {
  // The check comes before any file is made, and GTEST_SKIP here stands in the test body itself,
  // so it does end the test.
  if (!without_read_permission.empty()) {
    GTEST_SKIP() << without_read_permission;
  }
  write_tones(path("a.wav"), {}, 100);
  // Done after the file is written, since it takes away the owner's rights as well.
  fs::permissions(path("a.wav"), fs::perms::none);
  // Another user must be able to enter the folder and find the file. Otherwise the run would fail
  // for the folder's sake, and the message would not be about reading a.wav.
  fs::permissions(dir_, fs::perms(0755));
  // Started through run_program because the test has to set the conditions of the process itself.
  // The encoding is set to UTF-8 for the comparison with the u8 text below.
  const test::program_result result =
      test::run_program(KVXPREP_PROGRAM, {"a.wav"},
                        {.directory = dir_,
                         .environment = {{"RONDO_ENCODING", "UTF-8"}},
                         .conditions = {.unprivileged = true}});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err, utf8(u8"ファイル[a.wav]を読む権限がありません。\n"));
  // Listing needs rights on the folder, not on the file, so it works although a.wav can no longer
  // be read.
  EXPECT_EQ(files(), std::vector<std::string>{"a.wav"});
}

// A tree deeper than any name the system takes in one call is walked and read to its end; the
// output beside the deepest input has a name longer than that, and is refused by name.
TEST_F(KvxprepPrograms, ATreeDeeperThanANameReachesIsReadToItsEnd) {
  write_tones(path("tone.wav"), {}, 1000);
  test::make_deep_tree(dir_, "deep", "a.wav", read_file("tone.wav"));
  if (IsSkipped()) {
    return;
  }
  const std::string input = test::deep_tree_name("deep", test::deep_tree_depth) + "/a.wav";
  const std::string output = input.substr(0, input.size() - 3) + "kvx";
  const test::program_result planned = kvxprep({"-R", "-n", "deep"});
  EXPECT_EQ(planned.exit_status, 0);
  EXPECT_EQ(planned.err, "");
  EXPECT_EQ(planned.out, input + " -> " + output +
                             utf8(u8": 44100Hz、16ビット、1000フレーム、2256バイト、ループなし\n"));
  const test::program_result converted = kvxprep({"-R", "deep"});
  EXPECT_EQ(converted.exit_status, 1);
  EXPECT_EQ(converted.err, utf8(u8"ファイル[") + output + utf8(u8"]が開けません。\n"));
  test::remove_deep_tree(dir_, "deep");
}

// Four descriptors: the three standard ones and one that the loader and kvxprep use in turn.
TEST_F(KvxprepPrograms, AnInputWithoutADescriptorLeftIsNamedSo) {
  if (!without_descriptor_limit.empty()) {
    GTEST_SKIP() << without_descriptor_limit;
  }
  write_tones(path("a.wav"), {}, 100);
  // Descriptors 3 to 9 are closed first, since one inherited from the test program would take up
  // the single place left. Then ulimit allows the numbers 0 to 3. With sh -c the first argument
  // behind the script is $0, so "$0" is the program and "$@" its arguments. The && keeps the
  // program from running without the limit, and exec puts it in the shell's place, so the status
  // seen is its own.
  const std::string limited =
      "exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-; ulimit -n 4 && exec \"$0\" \"$@\"";
  const test::program_result result =
      test::run_program("/bin/sh", {"-c", limited, KVXPREP_PROGRAM, "a.wav"},
                        {.directory = dir_,
                         // A sanitizer's runtime with a log file to open and no descriptor for
                         // it hangs at the end: this one run keeps its reports where they go
                         // by default.
                         .environment = {{"RONDO_ENCODING", "UTF-8"},
                                         {"ASAN_OPTIONS", std::nullopt},
                                         {"UBSAN_OPTIONS", std::nullopt},
                                         {"TSAN_OPTIONS", std::nullopt}}});
  // The program must get as far as its own message and status with the one descriptor, instead of
  // failing to load.
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err,
            utf8(u8"ファイル[a.wav]を開けません (開いているファイルの数が上限です)。\n"));
  EXPECT_EQ(files(), std::vector<std::string>{"a.wav"});
}

// ---- The same bytes as RONDO's

// A sampler chunk whose one loop runs from start to the last frame.
bytes loop_to_end(std::uint32_t start, std::uint32_t last) {
  // The start is filled in by the helper; the end is then set in the bare payload, before chunk()
  // puts the chunk's head in front and moves the offsets.
  bytes payload = test::smpl_payload(start);
  // Writes last as four bytes, lowest first, at offset 48, where the first loop's end lies in a
  // sampler chunk: 36 bytes of fixed fields, then the loop's id, type and start. For 499 the bytes
  // are F3 01 00 00. The end names the last frame played, not the one behind it.
  for (std::size_t i = 0; i < 4; ++i) {
    payload[48 + i] = static_cast<std::uint8_t>(last >> (8 * i));
  }
  return test::chunk("smpl", payload);
}

// The name lies in the base class, so a row gives it in braces of its own before the file's bytes.
struct identity_case : test::named_case {
  bytes wave;
};

class SameAsRondo : public test::kvxprep_test,
                    public ::testing::WithParamInterface<identity_case> {};

// Both programs get the same in.wav and write the same in.kvx, so the first result is read and
// removed before the second program runs.
TEST_P(SameAsRondo, ByteForByte) {
  write_file("in.wav", GetParam().wave);
  const test::program_result rondo_run = rondo({"in.wav"});
  // Without RONDO's file there is no model, so the test stops here and shows what RONDO printed.
  ASSERT_EQ(rondo_run.exit_status, 0) << rondo_run.out;
  const bytes expected = read_file("in.kvx");
  // If the file stayed, a kvxprep that wrote nothing would be compared with RONDO's own output and
  // pass.
  fs::remove(path("in.kvx"));
  const test::program_result prep = kvxprep({"in.wav"});
  EXPECT_EQ(prep.exit_status, 0);
  // Nothing but, for a loop of these made-up levels, the warning about its seam.
  std::string err = prep.err;
  // Looks for the fixed part of the seam warning, which stands behind the file's name in the
  // middle of its line.
  const std::size_t seam = err.find(test::utf8(u8"]のループのつなぎ目は"));
  if (seam != std::string::npos) {
    // The line begins behind the last newline before the match. If there is none, the warning is
    // the first line and begins at 0.
    const std::size_t line = err.rfind('\n', seam);
    const std::size_t first = line == std::string::npos ? 0 : line + 1;
    // Erases through the line's own newline: from first up to and including it. Just one such line
    // is taken out, so a second one, or any other message, still fails the check below.
    err.erase(first, err.find('\n', seam) + 1 - first);
  }
  EXPECT_EQ(err, "");
  EXPECT_EQ(read_file("in.kvx"), expected);
}

// Builds the file from chunks, so a test controls each byte, which a sound library's writer would
// not allow. The extra chunk goes between the format and the samples; an empty one is left out,
// not written as a chunk without content.
bytes wave_of(test::format f, const bytes& samples, const bytes& extra = {}) {
  std::vector<bytes> chunks{test::chunk("fmt ", test::fmt_payload(f))};
  if (!extra.empty()) {
    chunks.push_back(extra);
  }
  chunks.push_back(test::chunk("data", samples));
  return test::riff(chunks);
}

// Levels from the whole range, both signs and the extremes.
bytes spread(std::size_t count) {
  // The count is in bytes, so files of 16 bits need an even one: 2000 bytes are 1000 frames.
  bytes out(count);
  for (std::size_t i = 0; i < count; ++i) {
    // The bytes begin 0, 97, 194, 36: for i = 3 the sum is 291 + 1 = 292, less 256. As 97 is odd,
    // the values run through the whole range, and i / 3 slowly shifts them so that the pattern
    // does not repeat every 256 bytes. In 16-bit files two neighbours form one level: 0 and 97
    // make 24832.
    out[i] = static_cast<std::uint8_t>((i * 97 + i / 3) & 0xFF);
  }
  return out;
}

// The loop ends follow from the sizes and must change with them: 1000 bytes of 16 bits are 500
// frames, so the last is 499, and 777 bytes of 8 bits end at 776. Since the loops run to the end,
// there is no tail behind them, which kvxprep would cut off by default. The odd counts of 8-bit
// frames bring in the byte that pads a chunk to an even size.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SameAsRondo,
    ::testing::Values(
        identity_case{{"sixteen_bit_22050"}, wave_of({1, 1, 22050, 16}, spread(2000))},
        identity_case{{"eight_bit_44100_odd_count"}, wave_of({1, 1, 44100, 8}, spread(999))},
        identity_case{{"sixteen_bit_4135"}, wave_of({1, 1, 4135, 16}, spread(64))},
        // RONDO never judges the RIFF size, and libsndfile only notes it.
        identity_case{{"riff_size_zero"},
                      test::with_riff_size(wave_of({1, 1, 8270, 16}, spread(300)), 0)},
        identity_case{{"sixteen_bit_loop_to_the_end"},
                      wave_of({1, 1, 11025, 16}, spread(1000), loop_to_end(100, 499))},
        identity_case{{"eight_bit_loop_from_zero_to_the_end"},
                      wave_of({1, 1, 31250, 8}, spread(777), loop_to_end(0, 776))},
        identity_case{{"sixteen_bit_loop_of_one_frame"},
                      wave_of({1, 1, 44100, 16}, spread(600), loop_to_end(299, 299))}),
    test::case_name{});

// ---- --wave: the file RONDO turns into the same .kvx

struct wave_case : test::named_case {
  // Must be the name that the make step writes; the names of the outputs are derived from it.
  std::string input;
  setup_step make;
  // Given to both runs, with --wave and without, so that the two differ in nothing but the kind of
  // output.
  std::vector<std::string> options;
  // The loop state expected in the decoded .kvx. It keeps a row from passing when both ways lose
  // the loop alike.
  bool looped;
};

class PreparedWave : public test::kvxprep_test, public ::testing::WithParamInterface<wave_case> {};

// Goes two ways from one source: straight to a .kvx, and through --wave to a WAVE file that RONDO
// converts. The two results must be the same bytes, so rounding, loop points and level have to be
// settled in the WAVE file already.
TEST_P(PreparedWave, IsWhatRondoTurnsIntoTheSameKvx) {
  const wave_case& c = GetParam();
  c.make(dir_);
  // A copy, as the row is const; the input goes behind its options.
  std::vector<std::string> direct = c.options;
  direct.push_back(c.input);
  std::vector<std::string> as_wave = direct;
  // Put in front, so the rest of the command line is the same in both runs.
  as_wave.insert(as_wave.begin(), "--wave");
  ASSERT_EQ(kvxprep(direct).exit_status, 0);
  ASSERT_EQ(kvxprep(as_wave).exit_status, 0);
  // For daw.wav the stem is daw, and the files are daw.kvx, daw.prep.wav and daw.prep.kvx. None
  // has the name of another, so they can lie side by side.
  const std::string stem = c.input.substr(0, c.input.rfind('.'));
  ASSERT_TRUE(exists(stem + ".prep.wav"));
  // RONDO names its output after its input, which gives the stem with .prep.kvx that is read at
  // the end.
  const test::program_result rondo_run = rondo({stem + ".prep.wav"});
  ASSERT_EQ(rondo_run.exit_status, 0) << rondo_run.out;
  const bytes direct_kvx = read_file(stem + ".kvx");
  const auto kvx = test::decode_kvx(direct_kvx);
  ASSERT_TRUE(kvx);
  // Equal files would prove little if both were empty, so the direct one is shown to hold frames
  // and the expected loop state first.
  EXPECT_GT(kvx->sample_count, 0U);
  EXPECT_EQ(kvx->loop_mode, c.looped ? loop_on : loop_off);
  EXPECT_EQ(read_file(stem + ".prep.kvx"), direct_kvx);
}

// The rows go through resampling, mixing to one channel, 8 and 16 bits, normalizing and a kept
// tail. At 22050 the AIFF loop from 2000 to 6000 is halved exactly, while the one from 3000 to
// 9001 at 48000 has to be rounded. The 1001 frames of 8 bits give a data chunk of odd size, which
// the WAVE file must pad.
INSTANTIATE_TEST_SUITE_P(
    Inputs, PreparedWave,
    ::testing::Values(
        wave_case{{"resampled_loop_24bit_stereo_48000"},
                  "daw.wav",
                  tone_file("daw.wav", {wav24, 2, 48000}, 12000, {{SF_LOOP_FORWARD, 3000, 9001}}),
                  {},
                  true},
        wave_case{{"eight_bit_resampled_loop"},
                  "old.wav",
                  tone_file("old.wav", {wav_u8, 1, 48000}, 9000, {{SF_LOOP_FORWARD, 1000, 7000}}),
                  {},
                  true},
        wave_case{{"eight_bit_as_it_is"},
                  "same.wav",
                  tone_file("same.wav", {wav_u8, 1, 22050}, 1001),
                  {},
                  false},
        wave_case{{"aiff_loop_kept_tail_at_22050"},
                  "pad.aiff",
                  tone_file("pad.aiff", {aiff16, 1, 44100}, 8000, {{SF_LOOP_FORWARD, 2000, 6000}}),
                  {"-r", "22050", "--keep-tail"},
                  true},
        wave_case{{"flac_normalized_at_16540"},
                  "hit.flac",
                  tone_file("hit.flac", {flac16, 2, 44100}, 7000),
                  {"--normalize", "-r", "16540"},
                  false},
        wave_case{{"float_to_eight_bit_odd_size"},
                  "f.wav",
                  tone_file("f.wav", {wav_float, 1, 44100}, 1001),
                  {"-b", "8"},
                  false}),
    test::case_name{});

// ---- Recordings cut short

struct cut_case : test::named_case {
  // The output's name is this one with its ending replaced by .kvx.
  std::string input;
  sound_format format;
  // As written, before the cut; the frames kept must be fewer than these.
  std::size_t frames;
  // Counts the header too, so a WAVE row adds its 44 bytes to the bytes of the samples kept.
  std::size_t kept_bytes;  // of the file as written
  // The input frames left; 0 where the container tells only by decoding them.
  std::uint32_t kept_frames;
  // A double, so that the product with the frames is not computed in integers, where the division
  // would cut off the fraction before the rounding.
  double out_rate;  // the accepted rate nearest the input's
};

class CutShort : public test::kvxprep_test, public ::testing::WithParamInterface<cut_case> {};

// Decodes the file with libsndfile, independently of kvxprep, to interleaved 16-bit levels. For a
// 16-bit file these are the stored values themselves.
std::vector<std::int16_t> levels_of(const fs::path& file) {
  // Zeroed, because libsndfile wants the format field to be 0 when it opens a file for reading,
  // other than raw samples.
  SF_INFO info{};
  SNDFILE* sound = test::open_sound(file, SFM_READ, info);
  std::vector<std::int16_t> levels(static_cast<std::size_t>(info.frames * info.channels));
  if (sound != nullptr) {
    // sf_readf_short tells how many frames it really delivered, which may be fewer than the header
    // promises; times the channels, that is the number of values to keep.
    levels.resize(static_cast<std::size_t>(sf_readf_short(sound, levels.data(), info.frames) *
                                           info.channels));
    sf_close(sound);
  }
  return levels;
}

// As far as it goes, with a warning naming the frames kept, and not a frame more.
TEST_P(CutShort, ConvertsWhatThereIsAndSaysSo) {
  // The file is written whole and decoded as the model, then cut and converted. The number of
  // frames follows from the row, or from the output where the row gives 0, and the message, the
  // size and the levels are checked against it.
  const cut_case& c = GetParam();
  write_tones(path(c.input), c.format, c.frames);
  // Has to come before the cut, as afterwards the missing frames could not be read any more.
  const std::vector<std::int16_t> whole = levels_of(path(c.input));
  // Makes sure that the model is complete; otherwise the levels compared at the end might lie
  // beyond it.
  ASSERT_EQ(whole.size(), c.frames * static_cast<std::size_t>(c.format.channels));
  bytes file = read_file(c.input);
  // With a larger number resize() would append zeros instead of cutting, and the test would be
  // about something else.
  ASSERT_LT(c.kept_bytes, file.size());
  file.resize(c.kept_bytes);
  write_file(c.input, file);

  const test::program_result result = kvxprep({c.input});
  EXPECT_EQ(result.exit_status, 0);
  const auto kvx = test::decode_kvx(read_file(c.input.substr(0, c.input.rfind('.')) + ".kvx"));
  ASSERT_TRUE(kvx);
  const std::uint32_t out_frames = kvx->sample_count;
  // A kept_frames of 0 takes the number from the output. That holds only where the output rate is
  // the input's, as with the FLAC row at 44100, since the warning counts input frames.
  const std::uint32_t frames = c.kept_frames != 0 ? c.kept_frames : out_frames;
  EXPECT_GT(frames, 0U);
  // Fewer than were written: a converter that filled the gap with silence up to the promised
  // length would fail here.
  EXPECT_LT(frames, c.frames);
  // The count in the header and the samples that follow it have to agree, also for a file cut
  // short.
  EXPECT_EQ(kvx->samples.size(), out_frames);
  // The 1000 frames left of the 48000 Hz file become 1000 × 44100 / 48000 = 918.75, rounded to
  // 919.
  EXPECT_EQ(out_frames, std::lround(frames * c.out_rate / c.format.rate));
  // The whole of standard error. The number in it is that of the input frames, so 1000 and not 919
  // for the resampled row.
  EXPECT_EQ(result.err, utf8(u8"ファイル[") + c.input + utf8(u8"]は途中で切れています。") +
                            std::to_string(frames) + utf8(u8"フレームまで変換しました。\n"));
  // 16-bit input at an accepted rate passes unchanged: each level is the one stored.
  if ((c.format.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16 && c.format.channels == 1) {
    // Runs over the frames kept, which are also the output's frames here, as the two 16-bit rows
    // are not resampled.
    for (std::size_t i = 0; i < frames; ++i) {
      // Dividing by 32768 is exact in a double, so plain equality is right: 16384 gives 0.5.
      // ASSERT stops at the first wrong frame instead of reporting thousands.
      ASSERT_EQ(kvx->samples[i], whole[i] / 32768.0) << "frame " << i;
    }
  }
}

// A frame of the 24-bit stereo file has 2 × 3 = 6 bytes, so 6000 bytes behind the header are 1000
// frames. In the first row 1203 bytes are 601 frames and one byte over, which must not become a
// frame. For the FLAC row the bytes kept do not tell the frames, so it gives 0.
INSTANTIATE_TEST_SUITE_P(
    Files, CutShort,
    ::testing::Values(
        // 44 header bytes, then 1000 frames of two bytes; 601 frames are left, and half of one.
        cut_case{{"wave_16bit"}, "cut.wav", {wav16, 1, 22050}, 1000, 44 + 1203, 601, 22050},
        cut_case{{"wave_24bit_stereo_resampled"},
                 "cut24.wav",
                 {wav24, 2, 48000},
                 4000,
                 44 + 6000,
                 1000,
                 44100},
        cut_case{{"flac_16bit"}, "cut.flac", {flac16, 1, 44100}, 30000, 20000, 0, 44100}),
    test::case_name{});

// ---- The same bytes every time, whatever runs at once

// Normalised each on its own, or all to the loudest of the set, whose peaks come in from the
// jobs in any order.
class SameWithAnyJobs : public test::kvxprep_test,
                        public ::testing::WithParamInterface<std::string> {};

TEST_P(SameWithAnyJobs, GivesTheSameBytesEveryTimeAndWithAnyNumberOfJobs) {
  std::vector<std::string> inputs;
  for (std::uint32_t i = 0; i < 6; ++i) {
    const std::string looped = "loop" + std::to_string(i) + ".wav";
    write_tones(path(looped), {i % 2 == 0 ? wav24 : wav_float, 2, 48000}, 6000 + 500 * i,
                {{SF_LOOP_FORWARD, 1000, 5000 + 100 * i}}, 0.001 * i);
    const std::string streamed = "stream" + std::to_string(i) + ".flac";
    write_tones(path(streamed), {flac16, 1, static_cast<int>(32000 + 1000 * i)}, 8000, {},
                0.002 * i);
    inputs.push_back(looped);
    inputs.push_back(streamed);
  }
  std::vector<std::map<std::string, bytes>> outputs;
  std::vector<std::string> messages;
  for (const std::string jobs : {"1", "8", "8"}) {
    const std::string dir = "out" + std::to_string(outputs.size());
    fs::create_directory(path(dir));
    std::vector<std::string> args{"-j", jobs, "-d", dir, GetParam()};
    args.insert(args.end(), inputs.begin(), inputs.end());
    const test::program_result result = kvxprep(args);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    messages.push_back(result.err);
    std::map<std::string, bytes> made;
    for (const std::string& input : inputs) {
      const std::string name = input.substr(0, input.rfind('.')) + ".kvx";
      made[name] = read_file(dir + "/" + name);
      EXPECT_GT(made[name].size(), 256U) << name;
    }
    outputs.push_back(std::move(made));
  }
  EXPECT_EQ(outputs[1], outputs[0]);
  EXPECT_EQ(outputs[2], outputs[0]);
  EXPECT_EQ(messages[1], messages[0]);
}

INSTANTIATE_TEST_SUITE_P(Normalized, SameWithAnyJobs,
                         ::testing::Values("--normalize", "--normalize=set"),
                         [](const ::testing::TestParamInfo<std::string>& option) {
                           return option.param == "--normalize" ? "each_file" : "the_set";
                         });

// A gain of 0 dB is none: the bytes of a run without it, copied or converted.
TEST_F(KvxprepPrograms, AGainOfNothingChangesNoByte) {
  write_tones(path("copied.wav"), {}, 3000);
  write_tones(path("converted.wav"), {wav24, 2, 48000}, 3000, {{SF_LOOP_FORWARD, 500, 2500}});
  for (const std::string input : {"copied.wav", "converted.wav"}) {
    ASSERT_EQ(kvxprep({"-o", "plain.kvx", input}).exit_status, 0);
    const test::program_result result = kvxprep({"--gain", "0.0", "-o", "gained.kvx", input});
    ASSERT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(read_file("gained.kvx"), read_file("plain.kvx")) << input;
  }
}

// The clipping of several inputs is a level for the set to choose, said once behind them all.
TEST_F(KvxprepPrograms, SeveralInputsClippedSuggestOneGainForTheSet) {
  write_tones(path("a.wav"), {}, 3000);
  write_tones(path("b.wav"), {wav24, 2, 48000}, 3000);
  write_tones(path("c.wav"), {}, 3000, {}, 0.001);
  const std::string note = utf8(
      u8"3個の入力が変換でクリップしました。--normalize=setなら、全入力に同じゲインをかけるため、"
      u8"入力の間の音の大きさを変えずにクリップを避けられます。\n");
  const test::program_result three =
      kvxprep({"-j", "3", "--gain", "12", "a.wav", "b.wav", "c.wav"});
  EXPECT_EQ(three.exit_status, 0);
  EXPECT_TRUE(three.err.ends_with(note)) << three.err;
  EXPECT_EQ(three.err.find(note), three.err.size() - note.size()) << three.err;
  const std::size_t clipped_b = three.err.find(utf8(u8"ファイル[b.wav]は変換で"));
  const std::size_t clipped_c = three.err.find(utf8(u8"ファイル[c.wav]は変換で"));
  EXPECT_LT(three.err.find(utf8(u8"ファイル[a.wav]は変換で")), clipped_b) << three.err;
  EXPECT_LT(clipped_b, clipped_c) << three.err;
  EXPECT_NE(clipped_c, std::string::npos) << three.err;
  // One input clipped is its own warning alone; --quiet says neither.
  test::write_sound(path("quiet.wav"), {}, std::vector<double>(3000, 0.01));
  const test::program_result one = kvxprep({"--gain", "12", "a.wav", "quiet.wav"});
  EXPECT_EQ(one.exit_status, 0);
  EXPECT_NE(one.err.find(utf8(u8"ファイル[a.wav]は変換で")), std::string::npos) << one.err;
  EXPECT_EQ(one.err.find(utf8(u8"個の入力が変換で")), std::string::npos) << one.err;
  EXPECT_EQ(kvxprep({"-q", "--gain", "12", "a.wav", "b.wav", "c.wav"}).err, "");
}

}  // namespace
}  // namespace rondo
