#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bank/sfz_reader.hpp"
#include "base/failure.hpp"
#include "support/case_table.hpp"
#include "support/temp_dir.hpp"
#include "support/wave_builder.hpp"

namespace rondo {
namespace {

using test::bytes;

bytes text(std::string_view content) {
  return bytes(content.begin(), content.end());
}

bytes wave() {
  return test::simple_wave({}, test::ramp(40));
}

struct sfz_case {
  std::string name;
  std::vector<std::pair<std::string, bytes>> files;  // folders are made as the names need
  std::vector<std::string> samples;                  // as summary() writes them
  std::vector<std::string> problems = {};            // as summary() writes them
  std::uint64_t ignored = 0;
  std::string bank = "bank.sfz";
};

using test::operator<<;

std::string utf8(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

class SfzReader : public test::temp_dir_test, public ::testing::WithParamInterface<sfz_case> {
 protected:
  // A path the reader gave, below the test's folder, with "/" whatever the system joins with.
  std::string shown(std::string path) const {
    const std::string root = utf8(dir_);
    if (path.starts_with(root)) {
      path.erase(0, root.size() + 1);
    }
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
  }

  // "NUMBER/VARIANT NAME FILE first=F frames=N loop=S-E|file|none root=K players=A,B".
  std::string summary(const played_sample& s) const {
    std::string out = std::to_string(s.number) + "/" + std::to_string(s.variant) + " " + s.name +
                      " [" + shown(s.source.file) + "]";
    out += " first=" + std::to_string(s.source.first_frame);
    out += " frames=" + (s.source.frames ? std::to_string(*s.source.frames) : "all");
    out += " loop=" + (s.loop ? std::to_string(s.loop->start) + "-" + std::to_string(s.loop->end)
                       : s.loop_from_file ? "file"
                                          : "none");
    out += " root=" + (s.root_key ? std::to_string(*s.root_key) : "file");
    out += " players=";
    for (std::size_t i = 0; i < s.players.size(); ++i) {
      out += (i == 0 ? "" : ",") + s.players[i];
    }
    EXPECT_EQ(s.source.coding, sample_coding::sound_file);
    EXPECT_EQ(s.rate, 0U);
    return out;
  }

  // "KIND FILE:LINE TEXT".
  std::string summary(const sfz_problem& p) const {
    return std::string(sfz_problem_name(p.kind)) + " " + shown(p.file) + ":" +
           std::to_string(p.line) + " " + p.text;
  }
};

TEST_P(SfzReader, ListsWhatTheBankPlays) {
  const sfz_case& c = GetParam();
  for (const auto& [name, content] : c.files) {
    std::filesystem::create_directories(path(name).parent_path());
    write_file(name, content);
  }
  const sfz_bank bank = read_sfz(utf8(path(c.bank)));
  std::vector<std::string> samples;
  for (const played_sample& s : bank.samples) {
    samples.push_back(summary(s));
  }
  std::vector<std::string> problems;
  for (const sfz_problem& p : bank.problems) {
    problems.push_back(summary(p));
  }
  EXPECT_EQ(samples, c.samples);
  EXPECT_EQ(problems, c.problems);
  EXPECT_EQ(bank.ignored_opcodes, c.ignored);
}

// A chain of files, each including the next, the last playing a.wav.
std::vector<std::pair<std::string, bytes>> include_chain(std::size_t files) {
  std::vector<std::pair<std::string, bytes>> chain{{"a.wav", wave()}};
  for (std::size_t i = 0; i + 1 < files; ++i) {
    chain.emplace_back("deep" + std::to_string(i) + ".sfz",
                       text("#include \"deep" + std::to_string(i + 1) + ".sfz\"\n"));
  }
  chain.emplace_back("deep" + std::to_string(files - 1) + ".sfz", text("<region> sample=a.wav"));
  return chain;
}

// A #define whose value doubles from one name to the next, to past the text's bound.
std::string doubling_defines() {
  std::string out = "<region> sample=a.wav\n<group>\n#define $D0 " + std::string(1000, 'x') + "\n";
  for (int i = 1; i <= 15; ++i) {
    out += "#define $D" + std::to_string(i) + " $D" + std::to_string(i - 1) + "$D" +
           std::to_string(i - 1) + "\n";
  }
  return out + "<region> sample=$D15\n";
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SfzReader,
    ::testing::Values(
        sfz_case{.name = "RegionsInheritFromEveryLevelAbove",
                 .files = {{"a.wav", wave()},
                           {"b.wav", wave()},
                           {"bank.sfz", text("<global> lokey=c3\n"
                                             "<master> loop_mode=no_loop\n"
                                             "<group> sample=a.wav offset=10\n"
                                             "<region> hikey=e3\n"
                                             "<region> key=60 offset=20\n"
                                             "<group>\n"
                                             "<region> sample=b.wav\n")}},
                 .samples = {"0/1 a [a.wav] first=10 frames=all loop=none root=60 players=c3-e3",
                             "0/2 a [a.wav] first=20 frames=all loop=none root=60 players=60",
                             "2/1 b [b.wav] first=0 frames=all loop=none root=60 players=c3-127"}},
        sfz_case{.name = "ANewHeaderForgetsTheLevelsBelowIt",
                 .files = {{"a.wav", wave()},
                           {"bank.sfz", text("<master> loop_mode=one_shot\n"
                                             "<group> offset=5\n"
                                             "<region> sample=a.wav\n"
                                             "<group>\n"
                                             "<region> sample=a.wav\n"
                                             "<master>\n"
                                             "<region> sample=a.wav\n")}},
                 .samples = {"0/1 a [a.wav] first=5 frames=all loop=none root=60 players=0-127",
                             "0/2 a [a.wav] first=0 frames=all loop=none root=60 players=0-127",
                             "0/3 a [a.wav] first=0 frames=all loop=file root=60 players=0-127"}},
        sfz_case{.name = "CommentsSayNothing",
                 .files = {{"a.wav", wave()},
                           {"bank.sfz", text("// <region> sample=missing.wav\n"
                                             "/* <region> sample=missing.wav\n"
                                             "   <region> sample=missing.wav */ <region>\n"
                                             "sample=a.wav/* between */lokey=5 // hikey=6\n")}},
                 .samples = {"0/1 a [a.wav] first=0 frames=all loop=file root=60 players=5-127"}},
        sfz_case{
            .name = "DefinedNamesStandForTheirValues",
            .files = {{"samples/a.wav", wave()},
                      {"bank.sfz", text("#define $KEY 62\n"
                                        "#define $KEYS $KEY\n"
                                        "#define $DIR samples\n"
                                        "<region> sample=$DIR/a.wav key=$KEYS offset=$KEYS0\n")}},
            .samples = {"0/1 a [samples/a.wav] first=0 frames=all loop=file root=62 "
                        "players=62"},
            .problems = {"malformed_opcode bank.sfz:4 offset=$KEYS0"}},
        sfz_case{.name = "IncludesAreFoundFromTheIncludingFile",
                 .files = {{"a.wav", wave()},
                           {"b.wav", wave()},
                           {"parts/inner.sfz", text("#include \"more.sfz\"\n"
                                                    "<region> sample=a.wav\n")},
                           {"parts/more.sfz", text("<region> sample=b.wav lokey=1\n")},
                           {"bank.sfz", text("<group> hikey=9\n#include \"parts/inner.sfz\"\n")}},
                 .samples = {"0/1 b [b.wav] first=0 frames=all loop=file root=60 players=1-9",
                             "1/1 a [a.wav] first=0 frames=all loop=file root=60 players=0-9"}},
        sfz_case{.name = "AnIncludeCycleIsRefused",
                 .files = {{"a.wav", wave()},
                           {"bank.sfz", text("<region> sample=a.wav\n#include \"other.sfz\"\n")},
                           {"other.sfz", text("\n#include \"BANK.sfz\"\n<region> sample=a.wav "
                                              "offset=1\n")}},
                 .samples = {"0/1 a [a.wav] first=0 frames=all loop=file root=60 players=0-127",
                             "0/2 a [a.wav] first=1 frames=all loop=file root=60 players=0-127"},
                 .problems = {"include_cycle other.sfz:2 BANK.sfz"}},
        sfz_case{.name = "IncludesNestedTooDeepAreRefused",
                 .files = include_chain(sfz_include_depth_limit + 2),
                 .samples = {},
                 .problems = {"include_too_deep deep16.sfz:1 deep17.sfz"},
                 .bank = "deep0.sfz"},
        sfz_case{.name = "IncludesNestedToTheLimitAreRead",
                 .files = include_chain(sfz_include_depth_limit + 1),
                 .samples = {"0/1 a [a.wav] first=0 frames=all loop=file root=60 players=0-127"},
                 .bank = "deep0.sfz"},
        sfz_case{.name = "AMissingIncludeIsNamed",
                 .files = {{"bank.sfz", text("\n\n#include \"gone.sfz\"\n")}},
                 .samples = {},
                 .problems = {"include_missing bank.sfz:3 gone.sfz"}},
        sfz_case{.name = "BackslashesSeparateFoldersAndValuesHoldSpaces",
                 .files = {{"samples/sub/Piano D1.wav", wave()},
                           {"bank.sfz",
                            text("<region> sample=samples\\sub\\Piano D1.wav lokey=36<region> "
                                 "sample=samples\\sub\\Piano D1.wav   \n")}},
                 .samples = {"0/1 Piano D1 [samples/sub/Piano D1.wav] first=0 frames=all "
                             "loop=file root=60 players=36-127,0-127"}},
        sfz_case{.name = "NamesInAnotherCaseAreFoundFolderByFolder",
                 .files = {{"Samples/Grand/Piano C4.WAV", wave()},
                           {"bank.sfz", text("<region> sample=samples\\GRAND\\piano c4.wav\n")}},
                 .samples = {"0/1 Piano C4 [Samples/Grand/Piano C4.WAV] first=0 frames=all "
                             "loop=file root=60 players=0-127"}},
        sfz_case{.name = "SamplesAreFoundBelowTheDefaultPath",
                 .files = {{"a.wav", wave()},
                           {"lib/a.wav", wave()},
                           {"lib/b.wav", wave()},
                           {"bank.sfz", text("<control> default_path=lib\\\n"
                                             "<region> sample=a.wav\n"
                                             "<control> default_path=lib\n"
                                             "<region> sample=b.wav\n"
                                             "<control>\n"
                                             "<region> sample=a.wav\n")}},
                 .samples = {"0/1 a [lib/a.wav] first=0 frames=all loop=file root=60 players=0-127",
                             "1/1 b [lib/b.wav] first=0 frames=all loop=file root=60 players=0-127",
                             "2/1 a [a.wav] first=0 frames=all loop=file root=60 players=0-127"}},
        sfz_case{.name = "LoopModesLoopOrNot",
                 .files = {{"a.wav", wave()},
                           {"bank.sfz", text("<group> loop_start=10 loop_end=19\n"
                                             "<region> sample=a.wav loop_mode=no_loop\n"
                                             "<region> sample=a.wav loop_mode=one_shot\n"
                                             "<region> sample=a.wav loop_mode=loop_continuous\n"
                                             "<region> sample=a.wav loop_mode=loop_sustain\n"
                                             "<region> sample=a.wav\n"
                                             "<group>\n"
                                             "<region> sample=a.wav loop_mode=loop_sustain\n"
                                             "<region> sample=a.wav\n"
                                             "<region> sample=a.wav loop_mode=no_loop\n")}},
                 .samples = {"0/1 a [a.wav] first=0 frames=all loop=none root=60 players=0-127",
                             "0/2 a [a.wav] first=0 frames=all loop=10-20 root=60 players=0-127",
                             "0/3 a [a.wav] first=0 frames=all loop=file root=60 players=0-127"}},
        sfz_case{
            .name = "PlayedFramesAndTheInclusiveLoopEnd",
            .files = {{"a.wav", wave()},
                      {"bank.sfz", text("<region> sample=a.wav offset=100 end=999 loop_start=200 "
                                        "loop_end=299\n"
                                        "<region> sample=a.wav offset=100 end=999 loopstart=100 "
                                        "loopend=999\n"
                                        "<region> sample=a.wav end=0\n")}},
            .samples = {"0/1 a [a.wav] first=100 frames=900 loop=100-200 root=60 "
                        "players=0-127",
                        "0/2 a [a.wav] first=100 frames=900 loop=0-900 root=60 players=0-127",
                        "0/3 a [a.wav] first=0 frames=1 loop=file root=60 players=0-127"}},
        sfz_case{.name = "RegionsPlayingAFileAlikeGiveOneOutput",
                 .files = {{"a.wav", wave()},
                           {"b.wav", wave()},
                           {"sub/c.wav", wave()},
                           {"bank.sfz", text("<region> sample=*sine\n"
                                             "<region> sample=a.wav key=60\n"
                                             "<region> sample=b.wav key=61\n"
                                             "<region> sample=a.wav key=62\n"
                                             "<region> sample=sub/../a.wav key=60\n"
                                             "<region> sample=a.wav key=63 offset=1\n")}},
                 .samples = {"1/1 a [a.wav] first=0 frames=all loop=file root=60 players=60,62",
                             "2/1 b [b.wav] first=0 frames=all loop=file root=61 players=61",
                             "1/2 a [a.wav] first=1 frames=all loop=file root=63 players=63"},
                 .problems = {"generator_skipped bank.sfz:1 *sine"}},
        sfz_case{.name = "BuiltInGeneratorsAreSkipped",
                 .files = {{"bank.sfz", text("<region> sample=*sine\n<region> sample=*noise "
                                             "key=60\n<region> sample=*silence\n")}},
                 .samples = {},
                 .problems = {"generator_skipped bank.sfz:1 *sine",
                              "generator_skipped bank.sfz:2 *noise",
                              "generator_skipped bank.sfz:3 *silence"}},
        sfz_case{.name = "OtherOpcodesAreCounted",
                 .files = {{"a.wav", wave()},
                           {"bank.sfz", text("set_cc1=0\n"
                                             "<control> note_offset=2 default_path=\n"
                                             "<global> ampeg_release=0.5\n"
                                             "<region> sample=a.wav cutoff=100 lovel=1\n"
                                             "<effect> type=reverb\n"
                                             "<curve> v000=0 v127=1\n")}},
                 .samples = {"0/1 a [a.wav] first=0 frames=all loop=file root=60 players=0-127"},
                 .ignored = 8},
        sfz_case{.name = "AMissingSampleIsNamedWithItsRegionsLine",
                 .files = {{"a.wav", wave()},
                           {"bank.sfz", text("<region> sample=a.wav\n"
                                             "\n"
                                             "<region>\n"
                                             "sample=samples\\gone.wav\n"
                                             "<region> sample=a.wav offset=2\n")}},
                 .samples = {"0/1 a [a.wav] first=0 frames=all loop=file root=60 players=0-127",
                             "0/2 a [a.wav] first=2 frames=all loop=file root=60 players=0-127"},
                 .problems = {"sample_missing bank.sfz:3 samples\\gone.wav"}},
        sfz_case{.name = "UnknownHeadersAndWhatTheySetAreLeftOut",
                 .files = {{"a.wav", wave()},
                           {"bank.sfz", text("<region> sample=a.wav\n<regoin> sample=a.wav "
                                             "offset=3\n")}},
                 .samples = {"0/1 a [a.wav] first=0 frames=all loop=file root=60 players=0-127"},
                 .problems = {"unknown_header bank.sfz:2 regoin"},
                 .ignored = 2},
        sfz_case{.name = "MalformedOpcodesAreNamed",
                 .files = {{"a.wav", wave()},
                           {"bank.sfz", text("<region> sample=a.wav lokey=zz\n"
                                             "stray =5 offset=ten\n"
                                             "loop_mode=forever hikey=\n"
                                             "<region sample=a.wav\n")}},
                 .samples = {"0/1 a [a.wav] first=0 frames=all loop=file root=60 players=0-127"},
                 .problems = {"malformed_opcode bank.sfz:1 lokey=zz",
                              "malformed_opcode bank.sfz:2 stray", "malformed_opcode bank.sfz:2 =5",
                              "malformed_opcode bank.sfz:2 offset=ten",
                              "malformed_opcode bank.sfz:3 loop_mode=forever",
                              "malformed_opcode bank.sfz:3 hikey=",
                              "malformed_opcode bank.sfz:4 <region sample=a.wav"}},
        sfz_case{.name = "MalformedDirectivesAreNamed",
                 .files = {{"bank.sfz", text("#defin $X 1\n#define X 1\n#include gone.sfz\n"
                                             "#include \"\"\n")}},
                 .samples = {},
                 .problems = {"malformed_directive bank.sfz:1 #defin $X 1",
                              "malformed_directive bank.sfz:2 #define X 1",
                              "malformed_directive bank.sfz:3 #include gone.sfz",
                              "malformed_directive bank.sfz:4 #include \"\""}},
        sfz_case{.name = "ValuesOutOfRangeAreLeftUnset",
                 .files = {{"a.wav", wave()},
                           {"bank.sfz", text("<region> sample=a.wav offset=-5 lokey=128 "
                                             "pitch_keycenter=-1 end=4294967296\n"
                                             "<region> sample=a.wav offset=8 end=7\n")}},
                 .samples = {"0/1 a [a.wav] first=0 frames=all loop=file root=60 players=0-127",
                             "0/2 a [a.wav] first=8 frames=all loop=file root=60 players=0-127"},
                 .problems = {"value_out_of_range bank.sfz:1 offset=-5",
                              "value_out_of_range bank.sfz:1 lokey=128",
                              "value_out_of_range bank.sfz:1 pitch_keycenter=-1",
                              "value_out_of_range bank.sfz:1 end=4294967296",
                              "value_out_of_range bank.sfz:2 end=7"}},
        sfz_case{.name = "LoopsOutsideThePlayedFramesAreDropped",
                 .files = {{"a.wav", wave()},
                           {"bank.sfz", text("<region> sample=a.wav loop_start=20 loop_end=10\n"
                                             "<region> sample=a.wav offset=5 loop_start=4 "
                                             "loop_end=10\n"
                                             "<region> sample=a.wav end=9 loop_start=4 "
                                             "loop_end=10\n"
                                             "<region> sample=a.wav loop_start=4\n")}},
                 .samples = {"0/1 a [a.wav] first=0 frames=all loop=none root=60 players=0-127",
                             "0/2 a [a.wav] first=5 frames=all loop=none root=60 players=0-127",
                             "0/3 a [a.wav] first=0 frames=10 loop=none root=60 players=0-127"},
                 .problems = {"loop_dropped bank.sfz:1 loop_start=20 loop_end=10",
                              "loop_dropped bank.sfz:2 offset=5 loop_start=4 loop_end=10",
                              "loop_dropped bank.sfz:3 end=9 loop_start=4 loop_end=10",
                              "loop_dropped bank.sfz:4 loop_start=4"}},
        sfz_case{.name = "KeysByNoteNameOrNumber",
                 .files = {{"a.wav", wave()},
                           {"bank.sfz", text("<region> sample=a.wav offset=1 pitch_keycenter=c4\n"
                                             "<region> sample=a.wav offset=2 pitch_keycenter=C#4\n"
                                             "<region> sample=a.wav offset=3 pitch_keycenter=db4\n"
                                             "<region> sample=a.wav offset=4 pitch_keycenter=c-1\n"
                                             "<region> sample=a.wav offset=5 pitch_keycenter=g9\n"
                                             "<region> sample=a.wav offset=6 "
                                             "pitch_keycenter=sample\n"
                                             "<region> sample=a.wav offset=7 lokey=a0 hikey=21\n"
                                             "<region> sample=a.wav offset=8 lokey=g#9\n")}},
                 .samples = {"0/1 a [a.wav] first=1 frames=all loop=file root=60 players=0-127",
                             "0/2 a [a.wav] first=2 frames=all loop=file root=61 players=0-127",
                             "0/3 a [a.wav] first=3 frames=all loop=file root=61 players=0-127",
                             "0/4 a [a.wav] first=4 frames=all loop=file root=0 players=0-127",
                             "0/5 a [a.wav] first=5 frames=all loop=file root=127 players=0-127",
                             "0/6 a [a.wav] first=6 frames=all loop=file root=file players=0-127",
                             "0/7 a [a.wav] first=7 frames=all loop=file root=60 players=a0",
                             "0/8 a [a.wav] first=8 frames=all loop=file root=60 players=0-127"},
                 .problems = {"value_out_of_range bank.sfz:8 lokey=g#9"}},
        sfz_case{.name = "TheTextIsBoundedWhateverDefinesMakeOfIt",
                 .files = {{"a.wav", wave()}, {"bank.sfz", text(doubling_defines())}},
                 .samples = {"0/1 a [a.wav] first=0 frames=all loop=file root=60 players=0-127"},
                 .problems = {"text_too_large bank.sfz:18 33554432"}}),
    test::case_name{});

// A key written with a megabyte of leading zeros stands once in a group, but each region below
// it would keep a copy: the copies count against the bound too.
TEST_F(SfzReader, WhatRegionsInheritCountsAgainstTheBound) {
  constexpr int regions = 40;
  std::string bank =
      "<group> sample=a.wav lokey=" + std::string(std::size_t{1} << 20, '0') + "60\n";
  for (int i = 0; i < regions; ++i) {
    bank += "<region> offset=" + std::to_string(i) + "\n";
  }
  write_file("a.wav", wave());
  write_file("bank.sfz", text(bank));
  const sfz_bank read = read_sfz(utf8(path("bank.sfz")));
  ASSERT_FALSE(read.problems.empty());
  EXPECT_EQ(read.problems.back().kind, sfz_problem_kind::text_too_large);
  EXPECT_LT(read.samples.size(), static_cast<std::size_t>(regions));
  EXPECT_GT(read.samples.size(), 0U);
}

TEST_F(SfzReader, ABankThatCannotBeReadIsAFailure) {
  EXPECT_THROW(read_sfz(utf8(path("gone.sfz"))), failure);
}

}  // namespace
}  // namespace rondo
