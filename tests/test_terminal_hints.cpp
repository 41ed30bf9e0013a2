// RONDO's hints on a terminal: a run with standard error on a pseudo-terminal gets one line
// there that points the way; the same run with standard error a pipe leaves it empty, and
// standard output and the status are the same either way.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/case_table.hpp"
#include "support/run_program.hpp"
#include "support/sjis_oracle.hpp"
#include "support/temp_dir.hpp"
#include "support/wave_builder.hpp"

namespace rondo {
namespace {

using test::bytes;

struct hint_case : test::named_case {
  std::string file_name;
  bytes file;
  std::vector<std::string> args;  // behind the file's name
  std::vector<std::pair<std::string, std::string>> environment;
  int status;
  std::string hint;  // on the terminal
};

class TerminalHint : public test::temp_dir_test, public ::testing::WithParamInterface<hint_case> {};

TEST_P(TerminalHint, ComesOnATerminalAndNowhereElse) {
  const hint_case& c = GetParam();
  write_file(c.file_name, c.file);
  std::vector<std::string> args{c.file_name};
  args.insert(args.end(), c.args.begin(), c.args.end());
  test::run_options options{.directory = dir_,
                            .environment = {c.environment.begin(), c.environment.end()},
                            .error_on_terminal = true};
  const test::program_result on_terminal = test::run_program(RONDO_PROGRAM, args, options);
  std::filesystem::remove(
      path(std::filesystem::path(c.file_name).replace_extension(".kvx").string()));
  options.error_on_terminal = false;
  const test::program_result on_pipe = test::run_program(RONDO_PROGRAM, args, options);
  EXPECT_EQ(on_terminal.exit_status, c.status);
  EXPECT_EQ(on_terminal.err, c.hint);
  EXPECT_EQ(on_pipe.exit_status, c.status);
  EXPECT_EQ(on_pipe.err, "");
  EXPECT_EQ(on_terminal.out, on_pipe.out);
}

bytes wave_of(const test::format& f) {
  return test::simple_wave(f, bytes(40, 0));
}

const bytes junk_first =
    test::riff({test::chunk("JUNK", bytes(28, 0)), test::chunk("fmt ", test::fmt_payload({})),
                test::chunk("data", bytes(40, 0))});
const std::vector<std::pair<std::string, std::string>> english{{"RONDO_LANG", "en"}};

INSTANTIATE_TEST_SUITE_P(
    Refusals, TerminalHint,
    ::testing::Values(
        // The companions' rule: Japanese in Shift_JIS under the C locale, as RONDO itself.
        hint_case{{"StereoDawExport"},
                  "daw.wav",
                  wave_of({.channels = 2, .rate = 48000, .bits = 24}),
                  {},
                  {},
                  5,
                  test::sjis(u8"見つけたもの: 2チャンネル、24ビット、48000Hz。"
                             u8"kvxprepで変換できます: kvxprep daw.wav\n")},
        hint_case{{"JunkBeforeFmt"},
                  "junk.wav",
                  junk_first,
                  {},
                  english,
                  2,
                  "Found in the file: a JUNK chunk before fmt. kvxprep may convert it: "
                  "kvxprep junk.wav\n"},
        hint_case{{"FloatSamples"},
                  "float.wav",
                  wave_of({.tag = 3, .bits = 32}),
                  {},
                  english,
                  4,
                  "Found in the file: not PCM, 32-bit. kvxprep may convert it: kvxprep "
                  "float.wav\n"},
        hint_case{{"Width"},
                  "wide.wav",
                  wave_of({.bits = 24}),
                  {},
                  english,
                  6,
                  "Found in the file: 24-bit. kvxprep may convert it: kvxprep wide.wav\n"},
        hint_case{{"RateOutsideTheTable"},
                  "fast.wav",
                  wave_of({.rate = 48000, .bits = 8}),
                  {},
                  english,
                  7,
                  "Found in the file: 48000 Hz. kvxprep may convert it: kvxprep fast.wav\n"},
        // An English locale: the hint in English and UTF-8, RONDO's own output as always.
        hint_case{{"NameWithASpaceUnderAnEnglishLocale"},
                  "my take.wav",
                  wave_of({.channels = 2}),
                  {},
                  {{"LC_ALL", "en_US.UTF-8"}, {"RONDO_LANG", ""}},
                  5,
                  "Found in the file: 2 channels. kvxprep may convert it: kvxprep 'my take.wav'\n"},
        // Names a shell would take apart, or for an option, given back as the same name.
        hint_case{
            {"NameWithAQuote"},
            "it's.wav",
            wave_of({.channels = 2}),
            {},
            english,
            5,
            "Found in the file: 2 channels. kvxprep may convert it: kvxprep 'it'\\''s.wav'\n"},
        hint_case{{"NameStartingWithADash"},
                  "-take.wav",
                  wave_of({.channels = 2}),
                  {},
                  english,
                  5,
                  "Found in the file: 2 channels. kvxprep may convert it: kvxprep ./'-take.wav'\n"},
        // The rate given where the loop address goes: the loop lies past the 20 samples.
        hint_case{{"LoopPastTheEnd"},
                  "ok.wav",
                  wave_of({}),
                  {"22050"},
                  english,
                  0,
                  "The loop address 22050 is at or past the sample count 20.\n"},
        hint_case{{"LoopAtTheLastSampleHasNoHint"}, "ok.wav", wave_of({}), {"19"}, english, 0, ""},
        hint_case{{"NotAWaveFileHasNoHint"}, "x.wav", bytes(40, 0x20), {}, english, 1, ""},
        hint_case{{"NoFormatChunkAnywhereHasNoHint"},
                  "bare.wav",
                  test::riff({test::chunk("data", bytes(40, 0))}),
                  {},
                  english,
                  2,
                  ""}),
    test::case_name());

}  // namespace
}  // namespace rondo
