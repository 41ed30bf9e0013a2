#pragma once

// Runs one step of a conversion and tells which of RONDO's numbered errors, if any, ended it.

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "base/failure.hpp"
#include "rondo/rondo_error.hpp"

namespace rondo::test {

inline constexpr std::array<error_code, 10> every_error_code{
    error_code::not_wave,         error_code::no_fmt_chunk,  error_code::usage,
    error_code::not_linear_pcm,   error_code::not_mono,      error_code::unsupported_width,
    error_code::unsupported_rate, error_code::no_data_chunk, error_code::name_too_long,
    error_code::premature_end};

// The numbered error whose text and status the failure carries; a failure of any other kind
// fails the test.
inline std::optional<error_code> numbered_error(const failure& error) {
  for (const error_code code : every_error_code) {
    if (rondo_failure(code) == error) {
      return code;
    }
  }
  ADD_FAILURE() << "not a numbered error: " << error.status << " " << error.text;
  return std::nullopt;
}

template <typename Step>
std::optional<error_code> error_of(Step&& step) {
  try {
    step();
  } catch (const failure& error) {
    return numbered_error(error);
  }
  return std::nullopt;
}

}  // namespace rondo::test
