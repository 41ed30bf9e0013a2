#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <clocale>
#include <optional>
#include <string>
#include <utility>

#include "program/message_choice.hpp"
#include "support/case_table.hpp"
#include "support/memory_console.hpp"
#include "support/platform.hpp"
#include "support/scoped_environment.hpp"
#include "support/sjis_oracle.hpp"
#include "text/encoding_rule.hpp"

namespace rondo {
namespace {

struct rule_case : test::named_case {
  std::string locale;
  std::optional<std::string> variable;
  // Both fields have the same type, so swapped values in a row still compile: the companions'
  // encoding comes first, RONDO's second.
  encoding companions;
  encoding rondo;
  std::u8string warning;  // the companions' line on standard error, in their encoding
};

// The locale belongs to the whole process, so it would outlast the row that set it; TearDown also
// runs after a failed or skipped test.
class EncodingRule : public ::testing::TestWithParam<rule_case> {
 protected:
  // The rule sets the locale from the environment; the next test starts from C again.
  void TearDown() override { std::setlocale(LC_CTYPE, "C"); }
};

TEST_P(EncodingRule, ChoosesAndSaysWhatItShould) {
  const rule_case& c = GetParam();
  // True where UTF-8 can come only from the locale: C.UTF-8 with UTF-16 in the variable needs the
  // system's codesets, C with utf8 in the variable does not.
  if (c.companions == encoding::utf8 && encoding_named(c.variable.value_or("")) != encoding::utf8) {
    RONDO_SKIP_WHERE_MISSING(test::missing::locale_codesets);
  }
  // LC_ALL outranks LC_CTYPE and LANG, so the row's locale counts whatever the surrounding shell
  // has set.
  const test::scoped_environment environment(
      {{"LC_ALL", c.locale}, {"RONDO_ENCODING", c.variable}});
  EXPECT_EQ(rondo_encoding(), c.rondo);
  test::memory_console diagnostics;
  EXPECT_EQ(companion_encoding(diagnostics.stream()), c.companions);
  // The warning is expected in the encoding just chosen: UTF-8 for the UTF-16 row under C.UTF-8,
  // Shift_JIS for the EUC-JP row under C.
  EXPECT_EQ(diagnostics.text(), test::encoded(c.warning, c.companions == encoding::utf8));
}

constexpr encoding sjis = encoding::shift_jis;
constexpr encoding utf8 = encoding::utf8;

INSTANTIATE_TEST_SUITE_P(
    Settings, EncodingRule,
    ::testing::Values(
        rule_case{"NothingSet", "C", std::nullopt, sjis, sjis, u8""},
        // RONDO keeps its Shift_JIS under any locale; the companions follow it.
        rule_case{"Utf8Locale", "C.UTF-8", std::nullopt, utf8, sjis, u8""},
        rule_case{"Utf8Variable", "C", "UTF-8", utf8, utf8, u8""},
        rule_case{"LowerCaseVariable", "C", "utf-8", utf8, utf8, u8""},
        rule_case{"ShiftJisOverAUtf8Locale", "C.UTF-8", "Shift_JIS", sjis, sjis, u8""},
        // Any other value counts as unset; only the companions say so.
        // The usual other spellings switch RONDO too.
        rule_case{"Utf8WithoutTheDash", "C", "utf8", utf8, utf8, u8""},
        rule_case{"Cp932OverAUtf8Locale", "C.UTF-8", "cp932", sjis, sjis, u8""},
        rule_case{"UnknownValueUnderAUtf8Locale", "C.UTF-8", "UTF-16", utf8, sjis,
                  u8"環境変数RONDO_ENCODINGの値[UTF-16]は使えません(SHIFT_JISかUTF-8のみ)。"
                  u8"ロケールの文字コードで表示します。\n"},
        rule_case{"UnknownValueInC", "C", "EUC-JP", sjis, sjis,
                  u8"環境変数RONDO_ENCODINGの値[EUC-JP]は使えません(SHIFT_JISかUTF-8のみ)。"
                  u8"ロケールの文字コードで表示します。\n"},
        rule_case{"ValueWithALineBreakStaysOneLine", "C.UTF-8", "UTF-8\nx", utf8, sjis,
                  u8"環境変数RONDO_ENCODINGの値[UTF-8\\nx]は使えません(SHIFT_JISかUTF-8のみ)。"
                  u8"ロケールの文字コードで表示します。\n"},
        rule_case{"EmptyValueIsUnsetWithoutAWord", "C.UTF-8", "", utf8, sjis, u8""},
        // A locale that is not installed cannot be set: its name says the codeset.
        rule_case{"MissingUtf8LocaleByItsName", "xx_YY.UTF-8", std::nullopt, utf8, sjis, u8""},
        rule_case{"MissingUtf8LocaleWithAModifier", "xx_YY.utf8@euro", std::nullopt, utf8, sjis,
                  u8""},
        rule_case{"MissingLocaleOfAnotherCodeset", "xx_YY.ISO-8859-1", std::nullopt, sjis, sjis,
                  u8""},
        rule_case{"MissingLocaleWithoutACodeset", "xx_YY", std::nullopt, sjis, sjis, u8""}),
    test::case_name());

#ifdef _WIN32
// What a locale's codeset is on Linux, the console's output code page is on Windows.
TEST(ConsoleCodePage, ChoosesTheCompanionsEncodingWithoutTheVariable) {
  const test::scoped_environment environment({{"RONDO_ENCODING", std::nullopt}});
  const UINT before = ::GetConsoleOutputCP();
  test::memory_console diagnostics;
  for (const auto& [page, chosen] :
       {std::pair{65001U, encoding::utf8}, std::pair{932U, encoding::shift_jis},
        std::pair{437U, encoding::shift_jis}}) {
    if (::SetConsoleOutputCP(page) == 0) {
      GTEST_SKIP() << "this process has no console whose code page it may set (a run under "
                      "ctest and wine has none)";
    }
    EXPECT_EQ(companion_encoding(diagnostics.stream()), chosen) << page;
    EXPECT_EQ(rondo_encoding(), encoding::shift_jis) << page;
  }
  ::SetConsoleOutputCP(before);
  EXPECT_EQ(diagnostics.text(), "");
}
#endif

TEST(EncodingNames, AreTheUsualSpellingsInAnyCase) {
  for (const char* name :
       {"SHIFT_JIS", "shift_jis", "Shift-JIS", "sjis", "SJIS", "cp932", "CP932", "windows-31j"}) {
    EXPECT_EQ(encoding_named(name), encoding::shift_jis) << name;
  }
  for (const char* name : {"UTF-8", "Utf-8", "utf8", "UTF8"}) {
    EXPECT_EQ(encoding_named(name), encoding::utf8) << name;
  }
  // Nothing is trimmed or guessed: a trailing space, or a space in place of the underscore,
  // already makes a name unknown.
  for (const char* other : {"UTF-8 ", "", "CP437", "EUC-JP", "UTF-16", "SHIFT JIS"}) {
    EXPECT_EQ(encoding_named(other), std::nullopt) << other;
  }
  // This takes a codeset name as a locale reports it; ANSI_X3.4-1968 is glibc's name for the C
  // locale's.
  EXPECT_TRUE(is_utf8_codeset("UTF-8"));
  EXPECT_TRUE(is_utf8_codeset("utf8"));
  EXPECT_FALSE(is_utf8_codeset("ANSI_X3.4-1968"));
  EXPECT_FALSE(is_utf8_codeset("SHIFT_JIS"));
}

}  // namespace
}  // namespace rondo
