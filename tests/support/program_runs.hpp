#pragma once

#include <gtest/gtest.h>

#include "support/folder_state.hpp"
#include "support/program_case.hpp"
#include "support/temp_dir.hpp"

namespace rondo::test {

// The fixture whose one test runs a case of any of the tables.
class ProgramRun : public temp_dir_test, public ::testing::WithParamInterface<program_case> {
 protected:
  void TearDown() override {
    unmount_below(dir_);
    temp_dir_test::TearDown();
  }
};

}  // namespace rondo::test
