// The rates of a set chosen from their figures: --rate auto's choice for one input, and the
// greedy lowering against one budget, which an exhaustive search of every choice of rates checks
// on every set of up to four inputs drawn from a table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "kvxprep/prep_plan.hpp"
#include "kvxprep/set_fit.hpp"
#include "support/case_table.hpp"

namespace rondo {
namespace {

constexpr double none = -std::numeric_limits<double>::infinity();

struct offer_row {
  std::uint64_t bytes;
  double loss_db;
};

// Offers at the kvx rates from the highest down, as many as rows are given.
std::vector<rate_offer> offers_of(const std::vector<offer_row>& rows) {
  std::vector<rate_offer> offers;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    offers.push_back({accepted_rates[i], rows[i].bytes, rows[i].loss_db});
  }
  return offers;
}

// ---- --rate auto

struct auto_case {
  std::string name;
  std::vector<offer_row> offers;
  std::uint32_t in_rate;
  double bound_db;
  std::uint32_t rate;  // the one chosen
};

using test::operator<<;

class AutoRate : public ::testing::TestWithParam<auto_case> {};

TEST_P(AutoRate, TakesTheLowestWithinTheBound) {
  const auto_case& row = GetParam();
  const std::vector<rate_offer> offers = offers_of(row.offers);
  EXPECT_EQ(offers[auto_offer(offers, row.in_rate, row.bound_db)].rate, row.rate);
}

// 44100, 33075, 31250, 23810, 22050, 16540, 15630, 11025, 8270, 5512, 4135 Hz.
const std::vector<offer_row> band_limited = {{9, none},   {8, none},  {7, none},  {6, -130.0},
                                             {5, -120.0}, {4, -95.0}, {3, -61.0}, {2, -12.0},
                                             {1, -6.0},   {1, -3.0},  {1, -1.0}};

INSTANTIATE_TEST_SUITE_P(
    Offers, AutoRate,
    ::testing::Values(
        auto_case{"BandLimitedAtTheDefault", band_limited, 44100, default_auto_loss_db, 15630},
        auto_case{"ALooserBound", band_limited, 44100, -12.0, 11025},
        // A loss of the bound itself is within it.
        auto_case{"AtTheBoundItself", band_limited, 44100, -95.0, 16540},
        auto_case{"AStricterBoundThanAnyLoss", band_limited, 44100, -140.0, 31250},
        // Never above the input's own rate, though the rates above lose nothing.
        auto_case{"NotAboveTheInputsRate", band_limited, 24000, -140.0, 23810},
        // Where no rate at or below the input's keeps within the bound, the highest of them.
        auto_case{"NoneWithinTheBound",
                  {{9, none}, {8, none}, {7, -9.0}, {6, -7.0}, {5, -6.0}},
                  32000,
                  -60.0,
                  31250},
        // An input below every kvx rate takes the lowest.
        auto_case{"BelowEveryRate", band_limited, 3000, -60.0, 4135},
        auto_case{"AllAllowed", band_limited, 44100, highest_auto_loss_db, 4135}),
    test::case_name{});

// ---- --fit-total

struct member_row {
  std::string name;
  std::vector<offer_row> offers;
  std::size_t start;
};

// Losses that only grow as the rates fall, as every measure gives them; among them ties of loss
// and of saving, rates that lose nothing, a loop whose bytes rise at a lower rate, one input with
// one rate, and one that starts below the highest.
const member_row member_table[] = {
    {"tone", {{1000, none}, {750, none}, {500, -90.0}, {250, -20.0}}, 0},
    {"noise", {{1000, none}, {750, -30.0}, {500, -10.0}, {250, -3.0}}, 0},
    {"tone_twin", {{1200, none}, {600, none}, {300, -90.0}, {200, -20.0}}, 0},
    {"short", {{300, none}, {260, -40.0}}, 0},
    {"loop", {{800, none}, {820, -70.0}, {400, -5.0}, {390, -3.0}}, 0},
    {"one_rate", {{500, none}}, 0},
    {"started_lower", {{1000, none}, {700, -80.0}, {400, -50.0}, {200, -10.0}}, 1},
    // Two rates that save nothing against the start: a step passes over both.
    {"passed_over", {{1000, -100.0}, {1014, -90.0}, {1008, -70.0}, {790, -70.0}}, 0},
    // A step as lossy as the passed-over member's and saving less: taken after it.
    {"same_loss", {{100, -200.0}, {40, -70.0}}, 0},
};

std::vector<set_member> members_of(const std::vector<std::size_t>& rows) {
  std::vector<set_member> members;
  for (const std::size_t row : rows) {
    members.push_back({offers_of(member_table[row].offers), member_table[row].start});
  }
  return members;
}

struct exhaustive_result {
  std::optional<double> least_worst_loss;  // none where no choice fits
  std::uint64_t smallest;
};

// Every choice of one offer per member at or below its start.
exhaustive_result search_all(const std::vector<set_member>& members, std::uint64_t budget) {
  exhaustive_result best{std::nullopt, std::numeric_limits<std::uint64_t>::max()};
  std::vector<std::size_t> at;
  for (const set_member& m : members) {
    at.push_back(m.start);
  }
  for (;;) {
    std::uint64_t total = 0;
    double worst = none;
    for (std::size_t m = 0; m < members.size(); ++m) {
      total += members[m].offers[at[m]].bytes;
      worst = std::max(worst, members[m].offers[at[m]].loss_db);
    }
    best.smallest = std::min(best.smallest, total);
    if (total <= budget && (!best.least_worst_loss || worst < *best.least_worst_loss)) {
      best.least_worst_loss = worst;
    }
    std::size_t m = 0;
    for (; m < members.size(); ++m) {
      if (++at[m] < members[m].offers.size()) {
        break;
      }
      at[m] = members[m].start;
    }
    if (m == members.size()) {
      return best;
    }
  }
}

double worst_loss(const std::vector<set_member>& members, const set_choice& choice) {
  double worst = none;
  for (std::size_t m = 0; m < members.size(); ++m) {
    worst = std::max(worst, members[m].offers[choice.chosen[m]].loss_db);
  }
  return worst;
}

std::string named(const std::vector<std::size_t>& rows) {
  std::string name;
  for (const std::size_t row : rows) {
    name.append(name.empty() ? "" : ", ").append(member_table[row].name);
  }
  return name;
}

// Every ordered set of up to four distinct rows of the table, at every budget from the smallest
// total less one to the starts' total: the greedy choice fits exactly where some choice does,
// and its worst loss is the least that any choice which fits has.
TEST(FitSet, LosesNoMoreThanAnExhaustiveSearchFinds) {
  constexpr std::size_t rows = std::size(member_table);
  std::size_t sets = 0;
  std::vector<std::vector<std::size_t>> pending = {{}};
  while (!pending.empty()) {
    const std::vector<std::size_t> set = pending.back();
    pending.pop_back();
    if (set.size() < 4) {
      for (std::size_t row = 0; row < rows; ++row) {
        if (std::ranges::find(set, row) == set.end()) {
          std::vector<std::size_t> grown = set;
          grown.push_back(row);
          pending.push_back(grown);
        }
      }
    }
    if (set.empty()) {
      continue;
    }
    ++sets;
    const std::vector<set_member> members = members_of(set);
    std::uint64_t start_total = 0;
    for (const set_member& m : members) {
      start_total += m.offers[m.start].bytes;
    }
    const exhaustive_result smallest_only = search_all(members, 0);
    for (std::uint64_t budget = smallest_only.smallest - 1; budget <= start_total; budget += 10) {
      const set_choice choice = fit_set(members, budget);
      const exhaustive_result all = search_all(members, budget);
      ASSERT_EQ(choice.smallest, all.smallest) << named(set);
      ASSERT_EQ(choice.fits, all.least_worst_loss.has_value()) << named(set) << " in " << budget;
      if (!choice.fits) {
        continue;
      }
      std::uint64_t total = 0;
      for (std::size_t m = 0; m < members.size(); ++m) {
        const std::vector<rate_offer>& offers = members[m].offers;
        total += offers[choice.chosen[m]].bytes;
        ASSERT_GE(choice.chosen[m], members[m].start) << named(set);
        // Never an offer that saves nothing against one passed on the way down.
        for (std::size_t passed = members[m].start; passed < choice.chosen[m]; ++passed) {
          ASSERT_LT(offers[choice.chosen[m]].bytes, offers[passed].bytes)
              << named(set) << " in " << budget;
        }
      }
      ASSERT_EQ(choice.total, total) << named(set);
      ASSERT_LE(total, budget) << named(set);
      ASSERT_EQ(worst_loss(members, choice), *all.least_worst_loss)
          << named(set) << " in " << budget << " bytes";
    }
  }
  RecordProperty("sets", std::to_string(sets));
}

struct tie_case {
  std::string name;
  std::vector<std::size_t> members;  // rows of the table
  std::uint64_t budget;
  std::vector<std::uint32_t> rates;  // chosen
  bool fits = true;
};

class FitSetCase : public ::testing::TestWithParam<tie_case> {};

TEST_P(FitSetCase, ChoosesTheseRates) {
  const tie_case& row = GetParam();
  const std::vector<set_member> members = members_of(row.members);
  const set_choice choice = fit_set(members, row.budget);
  EXPECT_EQ(choice.fits, row.fits);
  std::vector<std::uint32_t> rates;
  for (std::size_t m = 0; m < members.size(); ++m) {
    rates.push_back(members[m].offers[choice.chosen[m]].rate);
  }
  EXPECT_EQ(rates, row.rates);
}

INSTANTIATE_TEST_SUITE_P(
    Ties, FitSetCase,
    ::testing::Values(
        // The tone loses nothing at its second rate, the noise 30 dB: the tone goes down.
        tie_case{"TheToneBeforeTheNoise", {0, 1}, 1750, {33075, 44100}},
        tie_case{"TheToneToTheFloorOfItsBand", {0, 1}, 1500, {31250, 44100}},
        // Both twins lose nothing a step down; the one that saves more goes first.
        tie_case{"TheLargerSavingFirst", {0, 2}, 1700, {44100, 33075}},
        // Equal losses and savings: the earlier input.
        tie_case{"TheEarlierInputFirst", {0, 0}, 1750, {33075, 44100}},
        tie_case{"TheEarlierInputFirstBehindAnother", {3, 0, 0}, 2050, {44100, 33075, 44100}},
        // The loop's rate whose output is larger is passed over.
        tie_case{"PastARateThatSavesNothing", {4}, 800, {44100}},
        tie_case{"PastARateThatSavesNothingToOneThatDoes", {4}, 799, {31250}},
        // Nothing fits: the starts stand.
        tie_case{"NotAtAll", {0, 1}, 499, {44100, 44100}, false},
        tie_case{"FromAStartBelowTheHighest", {6}, 700, {33075}}),
    test::case_name{});

}  // namespace
}  // namespace rondo
