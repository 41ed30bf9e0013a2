#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace rondo {

// The rates of a run chosen by what each input holds (--rate auto) and against one budget for
// all of its outputs (--fit-total). Pure functions of the figures, table-tested: the same inputs
// and options give the same rates whatever the order in which the inputs were measured.

// One rate an input's output can take: the bytes of the whole output, its header too, as the
// plan at that rate makes it (a loop whole and in tune), and the energy the conversion to it
// removes, in dB (minus infinity for none). An output's bytes fit in 33 bits, so the totals of
// any run a machine can list stay far from the 64 of a sum.
struct rate_offer {
  std::uint32_t rate;
  std::uint64_t bytes;
  double loss_db;

  friend bool operator==(const rate_offer&, const rate_offer&) = default;
};

// The bound of --rate auto without a number, and the bounds it may be given, in dB. A millionth
// of a sample's energy, all of it at the top of its band where hearing is least keen, lies
// under what a 16-bit output's dither leaves of a quiet note; the analysis itself measures down
// to about -140 dB.
inline constexpr double default_auto_loss_db = -60.0;
inline constexpr double lowest_auto_loss_db = -140.0;
inline constexpr double highest_auto_loss_db = 0.0;

// The offer --rate auto takes, as its index in `offers` (every rate the output can take, from
// the highest down): of the rates not above in_rate, the lowest whose loss is at or below
// bound_db, else the highest of them; the lowest offered where no rate lies at or below in_rate.
// Expects offers not empty.
std::size_t auto_offer(std::span<const rate_offer> offers, std::uint32_t in_rate, double bound_db);

// One input of a set: its offers from the highest rate down, and the one it starts at (its
// --rate or --rate auto choice).
struct set_member {
  std::vector<rate_offer> offers;
  std::size_t start;
};

struct set_choice {
  bool fits;
  // The offer each member takes: where the set fits, the greedy choice; else the starts.
  std::vector<std::size_t> chosen;
  std::uint64_t total;     // of the chosen offers
  std::uint64_t smallest;  // the smallest total reachable, each member at its smallest offer
};

// The offers that bring the set's total within `budget` bytes: from the starts, the member
// whose next rate down brings the least loss is lowered by one step, again and again, until the
// set fits (of equal losses, the one that saves more bytes, then the earlier member); where no
// member can go lower, the set does not fit. A step passes over a rate whose output is no
// smaller than the one it leaves. Since a member's loss only grows as its rate falls, the steps
// come in the order of the losses they bring, and the worst loss of the set is as small as any
// choice of rates at or below the starts makes it. Expects each member's losses not to fall
// from one offer to the next.
set_choice fit_set(std::span<const set_member> members, std::uint64_t budget);

}  // namespace rondo
