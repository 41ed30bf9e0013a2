#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/failure.hpp"
#include "kvx/header_layout.hpp"
#include "rondo/command_line.hpp"
#include "support/error_of.hpp"
#include "support/platform.hpp"

namespace rondo {
namespace {

// Text and the number it must give; there is no field for an error, as every text yields some
// value.
struct loop_text_case {
  std::string text;
  std::uint32_t expected;

  friend void PrintTo(const loop_text_case& c, std::ostream* os) { *os << "\"" << c.text << "\""; }
};

class LoopAddress : public ::testing::TestWithParam<loop_text_case> {};

TEST_P(LoopAddress, ParsesAsTheCommandLineReadsIt) {
  EXPECT_EQ(parse_loop_address(GetParam().text), GetParam().expected) << GetParam().text;
}

// The prefix picks the base: 0x100 is 256, 010 is octal 8, and 08 stops at the 8, which is no
// octal digit, leaving 0. Spaces, tabs and one plus sign may lead; a newline, a minus or a second
// sign gives 0. Reading ends at the first foreign character, so 1e3 is 1, and values beyond 32
// bits stay at 4294967295.
INSTANTIATE_TEST_SUITE_P(
    Forms, LoopAddress,
    ::testing::Values(
        loop_text_case{"100", 100}, loop_text_case{"0x100", 256}, loop_text_case{"0X1f", 31},
        loop_text_case{"+0x10", 16}, loop_text_case{"010", 8}, loop_text_case{"08", 0},
        loop_text_case{"0x", 0}, loop_text_case{"0", 0}, loop_text_case{"+12", 12},
        loop_text_case{" 12", 12}, loop_text_case{"\t12", 12}, loop_text_case{" \t 12", 12},
        loop_text_case{"\n12", 0}, loop_text_case{"-12", 0}, loop_text_case{"++12", 0},
        loop_text_case{"+-12", 0}, loop_text_case{"12.5", 12}, loop_text_case{"1e3", 1},
        loop_text_case{"abc", 0}, loop_text_case{"0xFFz", 255}, loop_text_case{"0777", 511},
        loop_text_case{"", 0}, loop_text_case{"\xE3\x81\x82", 0},
        loop_text_case{"4294967295", 4294967295u}, loop_text_case{"4294967296", 4294967295u},
        loop_text_case{"99999999999999999999", 4294967295u},
        loop_text_case{"0xFFFFFFFF", 4294967295u}, loop_text_case{"0x100000000", 4294967295u},
        loop_text_case{"0x000000001", 1}, loop_text_case{"037777777777", 4294967295u},
        loop_text_case{"040000000000", 4294967295u}));

struct name_case {
  std::string input;
  std::optional<std::string> expected;  // none: error 10

  // Cut at 24 characters, so that the 4000-character name does not flood the test log.
  friend void PrintTo(const name_case& c, std::ostream* os) {
    *os << c.input.substr(0, 24) << (c.input.size() > 24 ? "..." : "");
  }
};

class OutputName : public ::testing::TestWithParam<name_case> {};

TEST_P(OutputName, IsDerivedFromTheInputName) {
  const name_case& c = GetParam();
  if (c.expected) {
    EXPECT_EQ(make_output_name(c.input, kvx_extension), *c.expected);
  } else {
    try {
      make_output_name(c.input, kvx_extension);
      // Reached only if nothing was thrown, so a name wrongly accepted cannot pass unnoticed.
      FAIL() << "accepted " << c.input;
    } catch (const failure& error) {
      EXPECT_EQ(test::numbered_error(error), error_code::name_too_long);
    }
  }
}

// The longest stem that fits: 60 characters and .kvx make 64, while one more makes 65 and is
// refused.
const std::string stem_60(60, 's');

// The length is that of the result, so a long input extension does no harm once it is replaced.
// Folders count too: 30 characters, a slash and 31 more make 62, over the 60 that leave room for
// .kvx.
INSTANTIATE_TEST_SUITE_P(
    Names, OutputName,
    ::testing::Values(
        name_case{"piano.wav", "piano.kvx"}, name_case{"PIANO.WAV", "PIANO.kvx"},
        name_case{"piano", "piano.kvx"}, name_case{"a.b.wav", "a.b.kvx"},
        name_case{"piano.", "piano.kvx"}, name_case{".wav", ".kvx"},
        name_case{"piano.kvx", "piano.kvx"},
        // The extension is looked for in the file's own name only.
        name_case{"set.2/piano", "set.2/piano.kvx"}, name_case{"../piano", "../piano.kvx"},
        name_case{"../piano.wav", "../piano.kvx"}, name_case{"dir/.wav", "dir/.kvx"},
        name_case{"/abs/x.y/s.wav", "/abs/x.y/s.kvx"}, name_case{"dir/", "dir/.kvx"},
        // A backslash separates folders on Windows only; elsewhere it is part of the name.
        name_case{"set.2\\piano", test::on_windows ? "set.2\\piano.kvx" : "set.kvx"},
        name_case{"C:\\x.y\\s.wav", "C:\\x.y\\s.kvx"},
        name_case{stem_60 + ".wav", stem_60 + ".kvx"},
        name_case{stem_60 + ".a-very-long-extension-indeed-of-many-characters", stem_60 + ".kvx"},
        name_case{stem_60, stem_60 + ".kvx"}, name_case{stem_60 + "t.wav", std::nullopt},
        name_case{stem_60 + "t", std::nullopt},
        name_case{std::string(30, 'd') + "/" + std::string(31, 'f') + ".wav", std::nullopt},
        name_case{std::string(4000, 'x') + ".wav", std::nullopt}));

struct arguments_case {
  // Views own no text; the cases point at literals and at long_name, which outlive the tests.
  std::vector<std::string_view> arguments;
  std::optional<error_code> error;
  // None means no loop was asked for, which differs from a loop at address 0.
  std::optional<std::uint32_t> loop_address;
  std::string output_name = {};  // where no error is raised

  friend void PrintTo(const arguments_case& c, std::ostream* os) {
    *os << c.arguments.size() << " arguments";
  }
};

class CommandLine : public ::testing::TestWithParam<arguments_case> {};

TEST_P(CommandLine, SetsTheLoopOrReportsItsError) {
  const arguments_case& c = GetParam();
  try {
    const command_line files = parse_command_line(c.arguments);
    ASSERT_FALSE(c.error) << "no error raised";
    // Where an error was expected, the assertion above has already returned, so the empty argument
    // list never gets to arguments[0].
    const command_line expected{std::string(c.arguments[0]), c.output_name, c.loop_address};
    // The message shows 0 for a missing address as well, but the comparison itself tells the two
    // apart.
    EXPECT_EQ(files, expected) << files.wave_file << " " << files.output_name << " "
                               << files.loop_address.value_or(0);
  } catch (const failure& error) {
    ASSERT_TRUE(c.error) << "unexpected error";
    EXPECT_EQ(test::numbered_error(error), *c.error);
  }
}

// With .kvx in place of .wav this comes to 65 characters, one too many.
const std::string long_name = std::string(61, 'n') + ".wav";

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLine,
    ::testing::Values(arguments_case{{}, error_code::usage, std::nullopt},
                      arguments_case{{"a.wav"}, std::nullopt, std::nullopt, "a.kvx"},
                      arguments_case{{"a.wav", "0x1F00"}, std::nullopt, 0x1F00, "a.kvx"},
                      arguments_case{{"a.wav", "0"}, std::nullopt, 0, "a.kvx"},
                      arguments_case{{"a.wav", "junk"}, std::nullopt, 0, "a.kvx"},
                      arguments_case{{"a.wav", "1", "2"}, error_code::usage, std::nullopt},
                      // The name is judged before the argument count.
                      arguments_case{
                          {long_name, "1", "2"}, error_code::name_too_long, std::nullopt},
                      arguments_case{{long_name}, error_code::name_too_long, std::nullopt}));

}  // namespace
}  // namespace rondo
