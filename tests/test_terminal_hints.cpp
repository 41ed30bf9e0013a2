// RONDO on a terminal. Its hints: a run with standard error on a pseudo-terminal gets one line
// there that points the way, whose command, pasted into the real shells, hands kvxprep the very
// file; the same run with standard error a pipe leaves it empty, and standard output and the
// status are the same either way. Its messages: with standard output on a pseudo-terminal and
// neither RONDO_ENCODING nor RONDO_LANG set, in the locale's encoding and language; to a pipe,
// in Shift_JIS and Japanese under every locale.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/case_table.hpp"
#include "support/run_program.hpp"
#include "support/shell_paste.hpp"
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
  // The command stands at the end of the line, behind the only ": kvxprep".
  const std::size_t command = on_terminal.err.find(": kvxprep ");
  if (command == std::string::npos || !on_terminal.err.ends_with('\n')) {
    return;
  }
  const std::string pasted =
      on_terminal.err.substr(command + 2, on_terminal.err.size() - command - 3);
  const std::string arrives = c.file_name.starts_with('-') ? "./" + c.file_name : c.file_name;
  const std::vector<test::pasted> runs = test::paste_into_shells(pasted, dir_);
  EXPECT_FALSE(runs.empty());
  for (const test::pasted& run : runs) {
    EXPECT_EQ(run.result.out, test::printed_arguments({arrives})) << run.shell;
    EXPECT_EQ(run.result.err, "") << run.shell;
  }
}

bytes wave_of(const test::format& f) {
  return test::simple_wave(f, bytes(40, 0));
}

bytes extensible_wave(const test::format& f, std::uint32_t sub_format, bool usual_tail = true) {
  return test::riff({test::chunk("fmt ", test::extensible_fmt_payload(f, sub_format, usual_tail)),
                     test::chunk("data", bytes(48, 0))});
}
constexpr std::uint32_t pcm_code = 1;
constexpr std::uint32_t float_code = 3;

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
        // A DAW's export in the extensible form: what it is, whatever fits.
        hint_case{{"ExtensibleStereoDawExport"},
                  "daw.wav",
                  extensible_wave({.channels = 2, .rate = 48000, .bits = 24}, pcm_code),
                  {},
                  {},
                  4,
                  test::sjis(u8"見つけたもの: 拡張形式のリニアPCM、2チャンネル、24ビット、"
                             u8"48000Hz。kvxprepで変換できます: kvxprep daw.wav\n")},
        hint_case{{"ExtensibleStereoDawExportInEnglish"},
                  "daw.wav",
                  extensible_wave({.channels = 2, .rate = 48000, .bits = 24}, pcm_code),
                  {},
                  english,
                  4,
                  "Found in the file: extensible PCM, 2 channels, 24-bit, 48000 Hz. kvxprep may "
                  "convert it: kvxprep daw.wav\n"},
        hint_case{{"ExtensibleMonoSixteenBit"},
                  "mono.wav",
                  extensible_wave({}, pcm_code),
                  {},
                  english,
                  4,
                  "Found in the file: extensible PCM, mono, 16-bit, 22050 Hz. kvxprep may "
                  "convert it: kvxprep mono.wav\n"},
        hint_case{{"ExtensibleFloat"},
                  "float.wav",
                  extensible_wave({.rate = 44100, .bits = 32}, float_code),
                  {},
                  english,
                  4,
                  "Found in the file: extensible float, mono, 32-bit, 44100 Hz. kvxprep may "
                  "convert it: kvxprep float.wav\n"},
        hint_case{{"ExtensibleBehindJunk"},
                  "junk.wav",
                  test::riff({test::chunk("JUNK", bytes(28, 0)),
                              test::chunk("fmt ", test::extensible_fmt_payload(
                                                      {.channels = 2, .bits = 24}, pcm_code)),
                              test::chunk("data", bytes(48, 0))}),
                  {},
                  english,
                  2,
                  "Found in the file: a JUNK chunk before fmt, extensible PCM, 2 channels, "
                  "24-bit, 22050 Hz. kvxprep may convert it: kvxprep junk.wav\n"},
        // A sub-format of no known code is what the format tag alone says.
        hint_case{{"ExtensibleOfAnUnknownSubFormat"},
                  "odd.wav",
                  extensible_wave({.channels = 2, .bits = 24}, pcm_code, false),
                  {},
                  english,
                  4,
                  "Found in the file: not PCM, 2 channels, 24-bit. kvxprep may convert it: "
                  "kvxprep odd.wav\n"},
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
        // Characters a screen would not show as themselves are escaped, so that what is seen is
        // what is pasted: escape sequences that would move the cursor over the quotes, a line
        // break, a byte that is no UTF-8, a mark that reverses the line.
        hint_case{{"NameWithEscapeSequences"},
                  "x\x1B[2Da';id;'.wav",
                  wave_of({.channels = 2}),
                  {},
                  english,
                  5,
                  "Found in the file: 2 channels. kvxprep may convert it: kvxprep "
                  "$'x\\033[2Da\\';id;\\'.wav'\n"},
        hint_case{{"NameWithALineBreak"},
                  "two\nlines.wav",
                  wave_of({.channels = 2}),
                  {},
                  english,
                  5,
                  "Found in the file: 2 channels. kvxprep may convert it: kvxprep "
                  "$'two\\012lines.wav'\n"},
        hint_case{{"NameThatIsNoUtf8"},
                  "caf\xE9.wav",
                  wave_of({.channels = 2}),
                  {},
                  english,
                  5,
                  "Found in the file: 2 channels. kvxprep may convert it: kvxprep "
                  "$'caf\\351.wav'\n"},
        hint_case{{"NameWithADirectionOverride"},
                  "a\xE2\x80\xAEvaw.exe",
                  wave_of({.channels = 2}),
                  {},
                  english,
                  5,
                  "Found in the file: 2 channels. kvxprep may convert it: kvxprep "
                  "$'a\\342\\200\\256vaw.exe'\n"},
        hint_case{{"JapaneseNameAsItIs"},
                  "\xE3\x83\x94\xE3\x82\xA2\xE3\x83\x8E.wav",
                  wave_of({.channels = 2}),
                  {},
                  english,
                  5,
                  "Found in the file: 2 channels. kvxprep may convert it: kvxprep "
                  "'\xE3\x83\x94\xE3\x82\xA2\xE3\x83\x8E.wav'\n"},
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
        hint_case{{"LoopAtTheSampleCount"},
                  "ok.wav",
                  wave_of({}),
                  {"20"},
                  english,
                  0,
                  "The loop address 20 is at or past the sample count 20.\n"},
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

// How the messages read: in which language, and in UTF-8 or in Shift_JIS.
struct voice {
  bool english;
  bool utf8;
};

struct locale_case : test::named_case {
  std::map<std::string, std::optional<std::string>> environment;
  voice on_terminal;
  voice on_pipe;
};

class MessagesOnATerminal : public test::temp_dir_test,
                            public ::testing::WithParamInterface<locale_case> {};

// A conversion with a loop, and a refusal.
struct message_run {
  std::string file_name;
  bytes file;
  int status;
  std::u8string japanese;
  std::string english;
};

const std::vector<message_run> message_runs{
    {"loop.wav", test::simple_wave({}, bytes(40, 0), 5), 0, u8"ループアドレス:5H\nComplete.\n",
     "loop address: 5H\nComplete.\n"},
    {"stereo.wav", wave_of({.channels = 2}), 5,
     u8"対応していないフォーマットです：モノラルのデータのみ対応です。\n",
     "Unsupported format: only mono data is supported.\n"},
};

std::string spoken(const message_run& run, voice v) {
  const std::string body = v.english ? run.english : test::encoded(run.japanese, v.utf8);
  return test::encoded(test::banner_text, v.utf8) + body;
}

TEST_P(MessagesOnATerminal, FollowTheLocaleThereAndStayPinnedElsewhere) {
  const locale_case& c = GetParam();
  for (const message_run& run : message_runs) {
    write_file(run.file_name, run.file);
    test::run_options options{
        .directory = dir_, .environment = c.environment, .output_on_terminal = true};
    const test::program_result on_terminal =
        test::run_program(RONDO_PROGRAM, {run.file_name}, options);
    options.output_on_terminal = false;
    const test::program_result on_pipe = test::run_program(RONDO_PROGRAM, {run.file_name}, options);
    EXPECT_EQ(on_terminal.exit_status, run.status) << run.file_name;
    EXPECT_EQ(on_terminal.out, spoken(run, c.on_terminal)) << run.file_name;
    EXPECT_EQ(on_pipe.exit_status, run.status) << run.file_name;
    EXPECT_EQ(on_pipe.out, spoken(run, c.on_pipe)) << run.file_name;
    EXPECT_EQ(on_terminal.err, "") << run.file_name;
    EXPECT_EQ(on_pipe.err, "") << run.file_name;
  }
}

// The tests start with LC_ALL=C and RONDO_LANG=ja; LANGUAGE and RONDO_ENCODING unset. The
// language rule reads only the variables, and the encoding rule reads a locale that is not
// installed by the codeset its name ends in: no locale needs to be installed.
const std::optional<std::string> unset = std::nullopt;
constexpr voice pinned{false, false};
constexpr voice japanese_utf8{false, true};
constexpr voice english_utf8{true, true};

INSTANTIATE_TEST_SUITE_P(
    Locales, MessagesOnATerminal,
    ::testing::Values(
        locale_case{{"CLocale"}, {{"LC_ALL", "C"}, {"RONDO_LANG", unset}}, pinned, pinned},
        locale_case{
            {"CUtf8"}, {{"LC_ALL", "C.UTF-8"}, {"RONDO_LANG", unset}}, japanese_utf8, pinned},
        locale_case{{"EnglishUtf8"},
                    {{"LC_ALL", "en_US.UTF-8"}, {"RONDO_LANG", unset}},
                    english_utf8,
                    pinned},
        locale_case{{"JapaneseUtf8"},
                    {{"LC_ALL", "ja_JP.UTF-8"}, {"RONDO_LANG", unset}},
                    japanese_utf8,
                    pinned},
        locale_case{{"LangAlone"},
                    {{"LC_ALL", unset}, {"LANG", "en_US.UTF-8"}, {"RONDO_LANG", unset}},
                    english_utf8,
                    pinned},
        locale_case{{"EmptyVariablesAreUnset"},
                    {{"LC_ALL", "en_US.UTF-8"}, {"RONDO_LANG", ""}, {"RONDO_ENCODING", ""}},
                    english_utf8,
                    pinned},
        // Either variable set: RONDO's own rule, the other keeping its default, wherever the
        // messages go.
        locale_case{{"EncodingAskedKeepsJapanese"},
                    {{"LC_ALL", "en_US.UTF-8"}, {"RONDO_LANG", unset}, {"RONDO_ENCODING", "UTF-8"}},
                    japanese_utf8,
                    japanese_utf8},
        locale_case{{"LanguageAskedKeepsShiftJis"},
                    {{"LC_ALL", "ja_JP.UTF-8"}, {"RONDO_LANG", "en"}},
                    {true, false},
                    {true, false}},
        locale_case{{"JapaneseAskedUnderAnEnglishLocale"},
                    {{"LC_ALL", "en_US.UTF-8"}, {"RONDO_LANG", "ja"}},
                    pinned,
                    pinned},
        locale_case{
            {"UnknownEncodingCountsAsAsked"},
            {{"LC_ALL", "en_US.UTF-8"}, {"RONDO_LANG", unset}, {"RONDO_ENCODING", "latin1"}},
            pinned,
            pinned}),
    test::case_name());

}  // namespace
}  // namespace rondo
