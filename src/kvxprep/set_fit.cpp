#include "kvxprep/set_fit.hpp"

#include <algorithm>
#include <optional>
#include <queue>
#include <tuple>

#include "base/contract.hpp"

namespace rondo {

namespace {

// The next step down of one member, ordered so that the queue's top is the step to take.
struct step {
  double loss_db;  // the member's loss after it
  std::uint64_t saving;
  std::size_t offer;  // the member's offer after it
  std::size_t member;

  // Lower losses first, then larger savings, then earlier members.
  friend bool operator<(const step& a, const step& b) {
    return std::tuple(b.loss_db, a.saving, b.member) < std::tuple(a.loss_db, b.saving, a.member);
  }
};

}  // namespace

std::size_t auto_offer(std::span<const rate_offer> offers, std::uint32_t in_rate, double bound_db) {
  expects(!offers.empty(), "auto_offer: no offers");
  std::optional<std::size_t> highest;
  std::optional<std::size_t> lowest_within;
  for (std::size_t i = 0; i < offers.size(); ++i) {
    if (offers[i].rate > in_rate) {
      continue;
    }
    if (!highest) {
      highest = i;
    }
    if (offers[i].loss_db <= bound_db) {
      lowest_within = i;
    }
  }
  if (lowest_within) {
    return *lowest_within;
  }
  return highest.value_or(offers.size() - 1);
}

set_choice fit_set(std::span<const set_member> members, std::uint64_t budget) {
  set_choice choice{.fits = false, .chosen = {}, .total = 0, .smallest = 0};
  choice.chosen.reserve(members.size());
  for (const set_member& member : members) {
    expects(member.start < member.offers.size(), "fit_set: a start outside the offers");
    choice.chosen.push_back(member.start);
    choice.total += member.offers[member.start].bytes;
    const auto from = member.offers.begin() + static_cast<std::ptrdiff_t>(member.start);
    choice.smallest +=
        std::ranges::min_element(from, member.offers.end(), {}, &rate_offer::bytes)->bytes;
  }
  // A lower rate whose output is no smaller than the one taken (a loop tuned with more repeats
  // there) only loses more: the step goes past it to the next rate that saves bytes.
  const auto next_step = [&](std::size_t m) -> std::optional<step> {
    const std::vector<rate_offer>& offers = members[m].offers;
    const std::size_t at = choice.chosen[m];
    for (std::size_t next = at + 1; next < offers.size(); ++next) {
      if (offers[next].bytes < offers[at].bytes) {
        return step{offers[next].loss_db, offers[at].bytes - offers[next].bytes, next, m};
      }
    }
    return std::nullopt;
  };
  std::priority_queue<step> steps;
  for (std::size_t m = 0; m < members.size(); ++m) {
    if (const auto next = next_step(m)) {
      steps.push(*next);
    }
  }
  std::vector<std::size_t> starts = choice.chosen;
  const std::uint64_t start_total = choice.total;
  while (choice.total > budget && !steps.empty()) {
    const step taken = steps.top();
    steps.pop();
    const std::size_t m = taken.member;
    const std::vector<rate_offer>& offers = members[m].offers;
    // The step goes to the offer it was chosen for, past any that saves nothing; its saving is
    // what the total loses.
    choice.total -= offers[choice.chosen[m]].bytes - offers[taken.offer].bytes;
    choice.chosen[m] = taken.offer;
    if (const auto next = next_step(m)) {
      steps.push(*next);
    }
  }
  choice.fits = choice.total <= budget;
  if (!choice.fits) {
    choice.chosen = std::move(starts);
    choice.total = start_total;
  }
  return choice;
}

}  // namespace rondo
