#pragma once

// What every table of cases shares: a name that names the generated test and that gtest
// prints for a failing case.

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

namespace rondo::test {

// A row of a table: any aggregate whose first job is its name. Rows hold the name as their own
// member, not through a base, so that they can be written with designated initializers.
template <typename Case>
concept named_row = requires(const Case& c) {
  { c.name } -> std::convertible_to<const std::string&>;
};

// gtest prints a failing row by its name.
template <named_row Case>
std::ostream& operator<<(std::ostream& os, const Case& c) {
  return os << c.name;
}

// For the tables whose rows are written positionally: the name as a base.
struct named_case {
  std::string name;
};

// Names each case of a table after its own name field.
struct case_name {
  template <named_row Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& param_info) const {
    return param_info.param.name;
  }
};

}  // namespace rondo::test
