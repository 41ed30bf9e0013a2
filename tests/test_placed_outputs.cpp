// The outputs of one run, in-process: names compared as the system's file system compares them,
// and an output that meets the file of another output of the run, refused or taking its place
// by the run's order, whichever was placed first.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.hpp"
#include "platform/output_file.hpp"
#include "platform/placed_outputs.hpp"
#include "support/case_table.hpp"
#include "support/folder_state.hpp"
#include "support/platform.hpp"
#include "support/temp_dir.hpp"

namespace rondo {
namespace {

using test::bytes;

struct key_case : test::named_case {
  std::string a;
  std::string b;
  bool same_on_windows;  // elsewhere only the same letters are the same name
};

class OutputNameKey : public ::testing::TestWithParam<key_case> {};

TEST_P(OutputNameKey, IsOneForTheNamesOfOneFile) {
  const key_case& c = GetParam();
  const bool same = test::on_windows ? c.same_on_windows : c.a == c.b;
  EXPECT_EQ(output_name_key(c.a) == output_name_key(c.b), same) << c.a << " | " << c.b;
}

INSTANTIATE_TEST_SUITE_P(
    Names, OutputNameKey,
    ::testing::Values(key_case{{"the_same_letters"}, "kit/kick.kvx", "kit/kick.kvx", true},
                      key_case{{"other_letters"}, "kick.kvx", "kick2.kvx", false},
                      key_case{{"case_of_ascii_letters"}, "Kick.kvx", "kick.KVX", true},
                      key_case{{"case_of_other_letters"},
                               test::utf8(u8"Éclat/Ä.kvx"),
                               test::utf8(u8"éclat/ä.kvx"),
                               true},
                      key_case{{"either_separator"}, "pics/x.svg", "pics\\x.svg", true},
                      key_case{{"dots_and_spaces_at_the_end"}, "pics/x.svg", "pics/x.svg. .", true},
                      key_case{{"a_relative_part_keeps_its_dots"}, "pics/..", "pics/", false},
                      key_case{{"dots_inside_stay"}, "x.svg", "x..svg", false}),
    test::case_name());

std::string clash(std::string_view owner, std::string_view name, std::string_view earlier) {
  return std::string(owner) + " " + std::string(name) + " " + std::string(earlier);
}

class PlacedOutputs : public test::temp_dir_test {
 protected:
  // An output of the run's input `order`, named after it, open and written.
  std::unique_ptr<output_file> open(std::size_t order) {
    claims_.push_back(std::make_unique<output_claim>(run_, order, "input" + std::to_string(order)));
    auto out = std::make_unique<output_file>(target(), std::nullopt, output_file::existing::replace,
                                             temporary_kind::unnamed, claims_.back().get());
    out->write(bytes(order + 1, static_cast<std::uint8_t>(order)));
    return out;
  }
  std::string target() const { return path("x.kvx").string(); }
  std::optional<std::string> replaced(std::size_t order) {
    return run_.replaced(order, "input" + std::to_string(order), target());
  }
  std::string met(std::size_t order, std::size_t earlier) const {
    return clash("input" + std::to_string(order), target(), "input" + std::to_string(earlier));
  }

  placed_outputs run_{clash};
  std::vector<std::unique_ptr<output_claim>> claims_;
};

// Placed against the run's order: each takes the place of the later one's output, and what
// stands, and what each is told, is what the run's order gives.
TEST_F(PlacedOutputs, AnOutputOfAnEarlierInputTakesTheFileOfALaterOnes) {
  for (const std::size_t order : {2U, 1U, 0U}) {
    open(order)->close();
  }
  EXPECT_EQ(read_file("x.kvx"), bytes{0});
  EXPECT_EQ(replaced(0), std::nullopt);
  EXPECT_EQ(replaced(1), met(1, 0));
  EXPECT_EQ(replaced(2), met(2, 0));
}

// Opened before the earlier one was placed, refused as it is placed; opened after, at once.
TEST_F(PlacedOutputs, AnOutputOfALaterInputIsRefused) {
  auto later = open(1);
  open(0)->close();
  try {
    later->close();
    FAIL() << "an output of a later input replaced an earlier one's";
  } catch (const failure& error) {
    EXPECT_EQ(error.text, met(1, 0));
  }
  later.reset();
  try {
    open(2);
    FAIL() << "an output meeting an earlier one's file was opened";
  } catch (const failure& error) {
    EXPECT_EQ(error.text, met(2, 0));
  }
  EXPECT_EQ(read_file("x.kvx"), bytes{0});
  EXPECT_EQ(test::folder_listing(dir_), std::vector<std::string>{"x.kvx"});
  EXPECT_EQ(replaced(0), std::nullopt);
  EXPECT_EQ(replaced(1), met(1, 0));
  EXPECT_EQ(replaced(2), met(2, 0));
}

// Refused by an output that a still earlier one then replaces: the earliest is named.
TEST_F(PlacedOutputs, TheEarliestInputIsNamed) {
  open(1)->close();
  EXPECT_THROW(open(2), failure);
  open(0)->close();
  EXPECT_EQ(replaced(2), met(2, 0));
}

}  // namespace
}  // namespace rondo
