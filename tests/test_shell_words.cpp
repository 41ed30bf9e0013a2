// A name written into a suggested command: what a POSIX shell and what cmd.exe and PowerShell
// read back from the word, pasted into this system's real shells, is the name itself and
// nothing runs beside it; where no word is safe there is none.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/case_table.hpp"
#include "support/platform.hpp"
#include "support/shell_paste.hpp"
#include "support/temp_dir.hpp"
#include "text/shell_word.hpp"

#ifdef _WIN32
#include "platform/windows/code_page.hpp"
#endif

namespace rondo {
namespace {

struct word_case : test::named_case {
  std::string file_name;
  std::string posix;
  std::optional<std::string> windows;
};

class ShellWord : public test::temp_dir_test, public ::testing::WithParamInterface<word_case> {};

// A name that starts with a dash comes back behind the current folder's prefix.
std::string arriving(const std::string& name) {
  if (!name.starts_with('-')) {
    return name;
  }
  return (test::on_windows ? ".\\" : "./") + name;
}

TEST_P(ShellWord, ReadsBackAsTheName) {
  const word_case& c = GetParam();
  EXPECT_EQ(posix_shell_word(c.file_name), c.posix);
  EXPECT_EQ(windows_shell_word(c.file_name), c.windows);
  const std::optional<std::string> word =
      test::on_windows ? c.windows : std::optional<std::string>(c.posix);
  if (!word) {
    return;
  }
  const std::vector<test::pasted> runs = test::paste_into_shells("kvxprep " + *word, dir_);
  EXPECT_FALSE(runs.empty());
  for (const test::pasted& run : runs) {
    EXPECT_EQ(run.result.exit_status, 0) << run.shell;
    EXPECT_EQ(run.result.out, test::printed_arguments({arriving(c.file_name)})) << run.shell;
    EXPECT_EQ(run.result.err, "") << run.shell;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, ShellWord,
    ::testing::Values(
        word_case{{"Plain"}, "kick.wav", "kick.wav", "kick.wav"},
        word_case{{"Space"}, "my take.wav", "'my take.wav'", "\"my take.wav\""},
        word_case{{"SingleQuote"}, "it's.wav", "'it'\\''s.wav'", "\"it's.wav\""},
        word_case{{"LeadingDash"}, "-take.wav", "./'-take.wav'", "\".\\-take.wav\""},
        // cmd.exe runs what follows & outside quotes; POSIX quotes hold it too.
        word_case{{"Ampersands"},
                  "a&echo INJECTED&b.wav",
                  "'a&echo INJECTED&b.wav'",
                  "\"a&echo INJECTED&b.wav\""},
        word_case{{"SeparatorsAndBrackets"},
                  "a;b,c=d(e)@f+g.wav",
                  "'a;b,c=d(e)@f+g.wav'",
                  "\"a;b,c=d(e)@f+g.wav\""},
        word_case{{"Folders"},
                  "C:\\Samples\\kick.wav",
                  "'C:\\Samples\\kick.wav'",
                  "C:\\Samples\\kick.wav"},
        // What cmd.exe or PowerShell expands or ends inside double quotes: no Windows word.
        word_case{{"Percent"}, "100%.wav", "100%.wav", std::nullopt},
        word_case{{"Exclamation"}, "wow!.wav", "'wow!.wav'", std::nullopt},
        word_case{{"Caret"}, "a^b.wav", "'a^b.wav'", std::nullopt},
        word_case{{"DoubleQuotes"}, "say \"hi\".wav", "'say \"hi\".wav'", std::nullopt},
        word_case{{"Dollar"}, "$(calc).wav", "'$(calc).wav'", std::nullopt},
        word_case{{"Backtick"}, "a`b`.wav", "'a`b`.wav'", std::nullopt},
        word_case{{"CurlyQuotes"},
                  "\xE2\x80\x9Cquoted\xE2\x80\x9D.wav",
                  "'\xE2\x80\x9Cquoted\xE2\x80\x9D.wav'",
                  std::nullopt},
        word_case{{"TrailingBackslash"}, "folder\\", "'folder\\'", std::nullopt},
        // Characters the screen would not show as themselves: escaped, or no Windows word.
        word_case{
            {"EscapeSequence"}, "x\x1B[2Da';id;'.wav", "$'x\\033[2Da\\';id;\\'.wav'", std::nullopt},
        word_case{{"LineBreak"}, "two\nlines.wav", "$'two\\012lines.wav'", std::nullopt},
        word_case{{"Tab"}, "a\tb.wav", "$'a\\011b.wav'", std::nullopt},
        word_case{{"BellBackslashAndQuote"},
                  "\x07"
                  "a\\b'c.wav",
                  "$'\\007a\\\\b\\'c.wav'",
                  std::nullopt},
        word_case{{"DashAndEscape"}, "-\x1B.wav", "./$'-\\033.wav'", std::nullopt},
        word_case{{"Delete"}, "a\x7F.wav", "$'a\\177.wav'", std::nullopt},
        word_case{{"C1Control"},
                  "a\xC2\x9B"
                  "2J.wav",
                  "$'a\\302\\2332J.wav'",
                  std::nullopt},
        word_case{{"NoUtf8"}, "caf\xE9.wav", "$'caf\\351.wav'", std::nullopt},
        word_case{{"DirectionOverride"},
                  "a\xE2\x80\xAEvaw.exe",
                  "$'a\\342\\200\\256vaw.exe'",
                  std::nullopt},
        word_case{{"ZeroWidthSpace"}, "a\xE2\x80\x8B.wav", "$'a\\342\\200\\213.wav'", std::nullopt},
        // Other characters are shown as they are.
        word_case{{"Accent"}, "caf\xC3\xA9.wav", "'caf\xC3\xA9.wav'", "\"caf\xC3\xA9.wav\""},
        word_case{{"Katakana"},
                  "\xE3\x83\x94\xE3\x82\xA2\xE3\x83\x8E.wav",
                  "'\xE3\x83\x94\xE3\x82\xA2\xE3\x83\x8E.wav'",
                  "\"\xE3\x83\x94\xE3\x82\xA2\xE3\x83\x8E.wav\""}),
    test::case_name());

#ifdef _WIN32
// A console of code page 932 shows a name written in Shift_JIS only when the code page holds
// every character: "café" would come back as "caf?", the name of another file.
TEST(ShiftJisConsole, ShowsOnlyWhatCodePage932Holds) {
  EXPECT_EQ(exact_cp932_of("\xE3\x83\x94\xE3\x82\xA2\xE3\x83\x8E.wav"),
            std::string("\x83\x73\x83\x41\x83\x6D.wav"));
  EXPECT_EQ(exact_cp932_of("caf\xC3\xA9.wav"), std::nullopt);
  EXPECT_EQ(cp932_of("caf\xC3\xA9.wav"), "caf?.wav");
}
#endif

}  // namespace
}  // namespace rondo
