#pragma once

// What every table of cases shares: a name that names the generated test and that gtest
// prints for a failing case.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace rondo::test {

struct named_case {
  std::string name;

  friend std::ostream& operator<<(std::ostream& os, const named_case& c) { return os << c.name; }
};

// Names each case of a table after its own name field.
struct case_name {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& param_info) const {
    return param_info.param.name;
  }
};

}  // namespace rondo::test
