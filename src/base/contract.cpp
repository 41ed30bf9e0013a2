#include "base/contract.hpp"

#include <cstdio>
#include <cstdlib>

namespace rondo {

void expects(bool holds, const char* what) noexcept {
  if (!holds) {
    std::fputs("contract broken: ", stderr);
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    std::abort();
  }
}

}  // namespace rondo
