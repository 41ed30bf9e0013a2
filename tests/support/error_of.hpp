#pragma once

// Runs one step of a conversion and tells which numbered error, if any, ended it.

#include <optional>

#include "util/failure.hpp"

namespace rondo::test {

template <typename Step>
std::optional<error_code> error_of(Step&& step) {
  try {
    step();
  } catch (const failure& error) {
    return std::get<error_code>(error.what);
  }
  return std::nullopt;
}

}  // namespace rondo::test
