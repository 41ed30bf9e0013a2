#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <optional>
#include <string>

#include "program/message_choice.hpp"
#include "support/case_table.hpp"
#include "support/scoped_environment.hpp"
#include "text/language_rule.hpp"

namespace rondo {
namespace {

using setting = std::optional<std::string>;

// Rows fill this by position, with the base's braces first. The five settings share one type, so
// swapping two of them still compiles and silently changes what every row means.
struct language_case : test::named_case {
  setting rondo_lang;
  setting language_list;  // LANGUAGE
  setting lc_all;
  setting lc_messages;
  setting lang;
  rondo::language companions;
  rondo::language rondo;
};

constexpr auto ja = language::japanese;
constexpr auto en = language::english;
// Differs from "", which is a variable present but empty; rows cover both, and expect the same
// fallback from each.
const setting unset = std::nullopt;

class LanguageRule : public ::testing::TestWithParam<language_case> {};

TEST_P(LanguageRule, ChoosesAsGettextReadsTheLocale) {
  const language_case& c = GetParam();
#ifdef _WIN32
  // The null check must come first, as the second test dereferences the setting.
  if (!c.rondo_lang || !language_named(*c.rondo_lang)) {
    GTEST_SKIP() << "Windows has no locale variables: the companions follow the user's "
                    "interface language";
  }
#endif
  // Has to be a named object made before the calls below, so that it outlives them. All five
  // variables are passed, even unset ones, lest the tester's own locale decide a row.
  const test::scoped_environment environment({{"RONDO_LANG", c.rondo_lang},
                                              {"LANGUAGE", c.language_list},
                                              {"LC_ALL", c.lc_all},
                                              {"LC_MESSAGES", c.lc_messages},
                                              {"LANG", c.lang}});
  EXPECT_EQ(companion_language(), c.companions);
  EXPECT_EQ(rondo_language(), c.rondo);
}

// In EmptyAllIsUnset, the empty LC_ALL is passed over and fr_FR in LC_MESSAGES beats ja_JP in
// LANG, so the companions get English while rondo stays Japanese.
INSTANTIATE_TEST_SUITE_P(
    Settings, LanguageRule,
    ::testing::Values(
        // RONDO speaks Japanese under any locale; only RONDO_LANG changes it.
        language_case{{"NoLocale"}, unset, unset, unset, unset, unset, ja, ja},
        language_case{{"CLocale"}, unset, unset, "C", unset, unset, ja, ja},
        language_case{{"CUtf8Locale"}, unset, unset, "C.UTF-8", unset, unset, ja, ja},
        language_case{{"PosixLocale"}, unset, unset, unset, unset, "POSIX", ja, ja},
        language_case{{"JapaneseLocale"}, unset, unset, unset, unset, "ja_JP.UTF-8", ja, ja},
        language_case{{"EnglishLocale"}, unset, unset, unset, unset, "en_US.UTF-8", en, ja},
        language_case{
            {"AnyOtherLanguageIsEnglish"}, unset, unset, "de_DE.UTF-8", unset, unset, en, ja},
        // gettext's order: LANGUAGE, then LC_ALL, LC_MESSAGES and LANG.
        language_case{
            {"LanguageListFirst"}, unset, "en_GB:ja", "ja_JP.UTF-8", unset, unset, en, ja},
        language_case{
            {"LanguageListOfJapanese"}, unset, "ja:en", unset, unset, "en_US.UTF-8", ja, ja},
        language_case{{"EmptyLanguageListIsUnset"}, unset, "", unset, unset, "en_US.UTF-8", en, ja},
        language_case{
            {"AllOverMessages"}, unset, unset, "ja_JP.eucJP", "en_US.UTF-8", unset, ja, ja},
        language_case{
            {"MessagesOverLang"}, unset, unset, unset, "en_US.UTF-8", "ja_JP.UTF-8", en, ja},
        language_case{{"EmptyAllIsUnset"}, unset, unset, "", "fr_FR", "ja_JP", en, ja},
        // RONDO_LANG over everything, for every program, in any case.
        language_case{{"VariableEnglish"}, "en", unset, "C", unset, unset, en, en},
        language_case{{"VariableJapanese"}, "ja", "en_US", "en_US.UTF-8", unset, unset, ja, ja},
        language_case{{"VariableInUpperCase"}, "EN", unset, unset, unset, "ja_JP.UTF-8", en, en},
        language_case{{"UnknownVariableIsUnset"}, "fr", unset, unset, unset, "en_US.UTF-8", en, ja},
        language_case{{"EmptyVariableIsUnset"}, "", unset, unset, unset, "en_US.UTF-8", en, ja}),
    test::case_name());

TEST(LocaleLanguage, IsTheNameBeforeTheTerritory) {
  for (const char* name : {"", "C", "C.UTF-8", "C.utf8", "POSIX", "ja", "ja_JP", "ja_JP.SJIS",
                           "ja_JP.UTF-8@cjknarrow", "japanese"}) {
    EXPECT_EQ(locale_language(name), language::japanese) << name;
  }
  // "Cy_GB" and "c" show that only the exact name "C" counts as Japanese, not its first letter or
  // its lower case.
  for (const char* name : {"en", "en_US.UTF-8", "de_DE@euro", "zh_TW.Big5", "Cy_GB", "c"}) {
    EXPECT_EQ(locale_language(name), language::english) << name;
  }
}

#ifdef _WIN32
TEST(InterfaceLanguage, ChoosesTheCompanionsLanguageWithoutTheVariable) {
  const test::scoped_environment environment({{"RONDO_LANG", std::nullopt}});
  // PRIMARYLANGID drops the regional part. The expected value depends on the machine, so one run
  // checks one of the two outcomes.
  const bool japanese = PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_JAPANESE;
  EXPECT_EQ(companion_language(), japanese ? language::japanese : language::english);
  EXPECT_EQ(rondo_language(), language::japanese);
}
#endif

TEST(MessageLanguageScope, ChoosesForItsLifetimeAndPutsTheOneBeforeBack) {
  ASSERT_EQ(message_language(), language::japanese);
  {
    const message_language_scope english(language::english);
    EXPECT_EQ(message_language(), language::english);
    {
      const message_language_scope japanese(language::japanese);
      EXPECT_EQ(message_language(), language::japanese);
    }
    // Tells restoring from resetting: a scope that fell back to the default would leave Japanese
    // here.
    EXPECT_EQ(message_language(), language::english);
  }
  EXPECT_EQ(message_language(), language::japanese);
}

}  // namespace
}  // namespace rondo
