#include "base/failure.hpp"

#include <string>
#include <utility>

namespace rondo {

void report_failure(int status, std::string text) {
  throw failure{status, std::move(text)};
}

void report_library_failure() {
  throw failure{.status = file_error_status, .text = {}, .in_library = true};
}

}  // namespace rondo
