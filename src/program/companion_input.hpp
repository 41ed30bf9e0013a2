#pragma once

#include <memory>
#include <string>

#include "base/failure.hpp"
#include "platform/input_stream.hpp"
#include "text/input_cause_text.hpp"

namespace rondo {

// Opens an input as the companions do: a file that cannot be read fails with the text that
// names its cause, where RONDO says of every such file that it is not found.
inline std::unique_ptr<input_stream> open_input_naming_cause(const std::string& name) {
  try {
    return open_input_file(name);
  } catch (const failure& error) {
    report_failure(error.status, unreadable_input_text(name, error.cause));
  }
}

}  // namespace rondo
