// File names between the systems: UTF-16 from Windows and back, and how a name shows in the
// messages.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/path_text.hpp"
#include "support/case_table.hpp"
#include "support/platform.hpp"
#include "text/encoding.hpp"
#include "text/name_text.hpp"
#include "text/portable_name.hpp"
#include "text/utf8_text.hpp"
#include "text/wide_text.hpp"

namespace rondo {
namespace {

struct wide_case : test::named_case {
  std::string utf8;
  std::u16string utf16;
};

class WideText : public ::testing::TestWithParam<wide_case> {};

TEST_P(WideText, GoesToUtf16AndBackUnchanged) {
  EXPECT_EQ(utf16_of<char16_t>(GetParam().utf8), GetParam().utf16);
  EXPECT_EQ(utf8_of(std::u16string_view(GetParam().utf16)), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Names, WideText,
    ::testing::Values(
        wide_case{{"Empty"}, "", u""}, wide_case{{"Ascii"}, "piano.wav", u"piano.wav"},
        wide_case{{"Katakana"}, test::utf8(u8"ピアノ.wav"), u"ピアノ.wav"},
        wide_case{{"TwoByteAndFourByte"}, test::utf8(u8"é🎹"), u"é🎹"},
        // A surrogate without its partner, as Windows allows in a name.
        wide_case{{"LoneLeadSurrogate"}, "\xED\xA0\x80x", std::u16string{0xD800, u'x'}},
        wide_case{{"LoneTrailSurrogate"}, "x\xED\xB0\x80", std::u16string{u'x', 0xDC00}},
        wide_case{{"SurrogatesTheWrongWayRound"},
                  "\xED\xB0\x80\xED\xA0\x80",
                  std::u16string{0xDC00, 0xD800}}),
    test::case_name());

TEST(WideText, ABrokenUtf8ByteStandsForItself) {
  EXPECT_EQ(utf16_of<char16_t>("a\xFF\xC3"), (std::u16string{u'a', 0xFF, 0xC3}));
  EXPECT_EQ(utf16_of<char16_t>("\xC0\xAF"), (std::u16string{0xC0, 0xAF}));
}

TEST(WideText, ArgumentsLeaveOutTheProgramName) {
  std::u16string program = u"RONDO.exe";
  std::u16string name = u"ピアノ.wav";
  std::u16string loop = u"0x10";
  char16_t* argv[] = {program.data(), name.data(), loop.data()};
  EXPECT_EQ(utf8_arguments(3, argv),
            (std::vector<std::string>{test::utf8(u8"ピアノ.wav"), "0x10"}));
}

struct shown_case : test::named_case {
  std::string file_name;
  std::string on_windows;  // code page 932; elsewhere a name shows as its bytes
};

class ShownName : public ::testing::TestWithParam<shown_case> {};

TEST_P(ShownName, IsInTheEncodingOfTheMessages) {
  EXPECT_EQ(displayed_name(GetParam().file_name),
            test::on_windows ? GetParam().on_windows : GetParam().file_name);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ShownName,
    ::testing::Values(
        shown_case{{"Ascii"}, "set.2/piano.kvx", "set.2/piano.kvx"},
        shown_case{{"Katakana"}, test::utf8(u8"ピアノ.kvx"), "\x83s\x83\x41\x83m.kvx"},
        shown_case{{"NecSpecialCharacter"}, test::utf8(u8"①"), "\x87\x40"},
        shown_case{{"FullWidthTilde"}, test::utf8(u8"～"), "\x81\x60"},
        // No look-alike: é is not shown as e, and a character outside the plane is one "?".
        shown_case{{"Accented"}, test::utf8(u8"café"), "caf?"},
        shown_case{{"OutsideTheBasicPlane"}, test::utf8(u8"🎹.kvx"), "?.kvx"},
        shown_case{{"WaveDash"}, test::utf8(u8"〜"), "?"},
        shown_case{{"LoneSurrogate"}, "\xED\xA0\x80", "?"}),
    test::case_name());

// The companions show a name's control characters as escapes, so that a terminal obeys none of
// them and a line stays one line; every other byte stays as it is.
struct controls_case : test::named_case {
  std::string file_name;
  std::string shown;
};

class ControlsShown : public ::testing::TestWithParam<controls_case> {};

TEST_P(ControlsShown, AsEscapes) {
  EXPECT_EQ(with_controls_shown(GetParam().file_name), GetParam().shown);
}

TEST_P(ControlsShown, InEveryMessageOnceChosen) {
  const controls_case& c = GetParam();
  const message_encoding_scope utf8(encoding::utf8);
  EXPECT_EQ(displayed_name(c.file_name), c.file_name) << "as it is until a program chooses";
  {
    const name_controls_scope shown(name_controls::shown);
    EXPECT_EQ(displayed_name(c.file_name), c.shown);
  }
  EXPECT_EQ(displayed_name(c.file_name), c.file_name) << "the choice before comes back";
}

INSTANTIATE_TEST_SUITE_P(
    Names, ControlsShown,
    ::testing::Values(
        controls_case{{"Plain"}, "set/piano.kvx", "set/piano.kvx"},
        controls_case{{"TerminalTitle"}, "osc\x1B]0;pwned\x07.kvx", "osc\\033]0;pwned\\007.kvx"},
        controls_case{{"LineBreakTabReturn"}, "a\nb\tc\rd", "a\\nb\\tc\\rd"},
        controls_case{{"NulAndUnitSeparator"}, std::string("a\0b\x1F", 4), "a\\000b\\037"},
        controls_case{{"Delete"}, "a\x7F", "a\\177"},
        // C1 in UTF-8: U+0080, U+009B (CSI) and U+009F; U+00A0 is no control.
        controls_case{{"C1InUtf8"},
                      "\xC2\x80\xC2\x9B\xC2\x9F\xC2\xA0",
                      "\\302\\200\\302\\233\\302\\237\xC2\xA0"},
        // A backslash stays: it separates folders on Windows, and C:\x is no escape there.
        controls_case{{"BackslashStays"}, "C:\\new\\x.kvx", "C:\\new\\x.kvx"},
        controls_case{{"Katakana"}, test::utf8(u8"ピアノ.kvx"), test::utf8(u8"ピアノ.kvx")},
        // Bytes that are no UTF-8 stay as they are: in Shift_JIS 0x81 to 0x9F begin characters
        // ("ソ" is 83 5C); a control behind a broken sequence is still shown.
        controls_case{{"ShiftJisBytes"}, "\x83\x5C\x82\xA0.kvx", "\x83\x5C\x82\xA0.kvx"},
        controls_case{{"LoneC1Byte"},
                      "a\x9B"
                      "1m",
                      "a\x9B"
                      "1m"},
        controls_case{{"ControlBehindABrokenSequence"}, "\xE3\x83\x1B", "\xE3\x83\\033"},
        controls_case{{"LoneSurrogate"}, "\xED\xA0\x80x", "\xED\xA0\x80x"}),
    test::case_name());

// A path's parts, the same rule for every caller; on Windows a backslash and a drive's colon
// end the folder part as well.
struct path_case : test::named_case {
  std::string path;
  std::string own_name;
  std::string folder;
  std::string windows_own_name = {};  // where Windows reads the path otherwise
  std::string windows_folder = {};
};

class PathParts : public ::testing::TestWithParam<path_case> {};

TEST_P(PathParts, AreTheFolderAndTheOwnName) {
  const path_case& c = GetParam();
  const std::string& own_name =
      test::on_windows && !c.windows_own_name.empty() ? c.windows_own_name : c.own_name;
  const std::string& folder =
      test::on_windows && !c.windows_folder.empty() ? c.windows_folder : c.folder;
  EXPECT_EQ(own_name_of(c.path), own_name);
  EXPECT_EQ(std::string(folder_prefix_of(c.path)) + own_name, c.path);
  EXPECT_EQ(folder_of(c.path), folder);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathParts,
    ::testing::Values(
        path_case{{"BareName"}, "piano.wav", "piano.wav", "."},
        path_case{{"InAFolder"}, "set.2/piano.wav", "piano.wav", "set.2"},
        path_case{{"BelowTheRoot"}, "/piano.wav", "piano.wav", "/"},
        path_case{{"FolderOnly"}, "set/", "", "set"},
        path_case{{"Backslash"}, "set\\piano.wav", "set\\piano.wav", ".", "piano.wav", "set"},
        path_case{{"DriveAndName"}, "C:piano.wav", "C:piano.wav", ".", "piano.wav", "C:"},
        path_case{{"DriveRoot"}, "C:\\piano.wav", "C:\\piano.wav", ".", "piano.wav", "C:"}),
    test::case_name());

// The one decoder of UTF-8: text refuses an encoded surrogate, a Windows name carries one.
TEST(Utf8Sequence, RefusesASurrogateUnlessAllowed) {
  const std::string_view lone = "\xED\xA0\x80";
  EXPECT_FALSE(first_sequence(lone).well_formed);
  const utf8_sequence allowed = first_sequence(lone, surrogates::allowed);
  EXPECT_TRUE(allowed.well_formed);
  EXPECT_EQ(code_point_of(lone, allowed.length), char32_t{0xD800});
  EXPECT_EQ(code_point_of(std::string_view("\xF0\x9F\x8E\xB9"), 4), char32_t{0x1F3B9});
  EXPECT_FALSE(first_sequence(std::string_view("\xF4\x90\x80\x80")).well_formed);
  EXPECT_FALSE(first_sequence(std::string_view("\xE0\x9F\xBF")).well_formed);
}

// A bank's name for a sample as the own name of a file that every file system takes.
struct portable_case : test::named_case {
  std::string given;
  std::string made;
  std::size_t most = portable_name_bytes;
};

class PortableName : public ::testing::TestWithParam<portable_case> {};

TEST_P(PortableName, IsWhatEveryFileSystemTakes) {
  EXPECT_EQ(portable_file_name(GetParam().given, GetParam().most), GetParam().made);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PortableName,
    ::testing::Values(
        portable_case{{"PlainStaysAsItIs"}, "0012 Piano C4", "0012 Piano C4"},
        portable_case{{"EveryRefusedCharacter"}, "a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        portable_case{{"ControlCharacters"},
                      "a\tb\x01"
                      "c\x7F"
                      "d",
                      "a_b_c_d"},
        portable_case{{"BytesThatAreNoUtf8"}, "Caf\xE9 \xFF", "Caf_ _"},
        portable_case{{"Utf8Stays"}, test::utf8(u8"ピアノ é"), test::utf8(u8"ピアノ é")},
        portable_case{{"TrailingDotsAndSpaces"}, "Pad. . ", "Pad"},
        portable_case{{"LeadingSpacesStay"}, " Pad", " Pad"},
        portable_case{{"OnlyDots"}, "...", ""}, portable_case{{"Empty"}, "", ""},
        portable_case{{"DeviceName"}, "con", "con_"},
        portable_case{{"DeviceNameWithExtension"}, "NUL.txt", "NUL_.txt"},
        portable_case{{"NumberedDevice"}, "Com7", "Com7_"},
        portable_case{{"DeviceLettersInALongerName"}, "console", "console"},
        portable_case{{"NumberedDeviceNeedsItsDigit"}, "LPTx", "LPTx"},
        portable_case{{"CutToTheBytesAllowed"}, "abcdef", "abcd", 4},
        portable_case{{"CutAtACharactersEnd"}, test::utf8(u8"aピ"), "a", 3},
        portable_case{{"CutThenTrailingSpaceDropped"}, "ab cd", "ab", 3}),
    test::case_name());

}  // namespace
}  // namespace rondo
