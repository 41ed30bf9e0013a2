#pragma once

#include <gtest/gtest.h>

#include <string>

namespace rondo::test {

// Names each case of a table after its own name field.
struct case_name {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& param_info) const {
    return param_info.param.name;
  }
};

}  // namespace rondo::test
