#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kvx/kvx_inspection.hpp"

namespace rondo {

// kvxinfo --brief: one line per file in aligned columns (name, bits, rate, samples, seconds,
// loop address or "-", file bytes), a file that is not a valid kvx file as its name and the
// cause, and a last line with the count and the bytes of the valid ones, which is what the set
// takes in the sampler's memory. The columns need every row's width, so the rows are held until
// the end: one per name on the command line.
class brief_table {
 public:
  void add_valid(std::string_view name, const kvx_summary& summary);
  void add_other(std::string_view name, std::string_view cause);
  // A sample bank: its row says what it is, and below it come its samples, a table of their
  // own whose first two columns (number, name) and last (who plays it) are text, then the
  // lines of its problems.
  void add_bank(std::string_view name, std::string_view what,
                std::vector<std::vector<std::string>> samples, std::string problem_lines);
  std::string text() const;

 private:
  struct row {
    std::string name;  // as the messages show it
    std::vector<std::string> cells;
    std::string cause;                                // for a file that is no valid kvx file
    std::vector<std::vector<std::string>> samples{};  // a bank's
    std::string problem_lines{};
  };
  std::vector<row> rows_;
  std::uint64_t valid_files_ = 0;
  std::uint64_t valid_bytes_ = 0;
};

// Seconds to the millisecond, rounded: the length a musician reads.
std::string seconds_text(std::uint64_t samples, std::uint32_t rate);

// The columns a name takes on a terminal, in the encoding of the messages: a wide (CJK)
// character two, any other one.
std::size_t display_width(std::string_view text);

}  // namespace rondo
