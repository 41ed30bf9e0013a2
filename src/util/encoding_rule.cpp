// Stand-in until the encoding rule lands; replaced at the merge.
#include "util/encoding_rule.hpp"

namespace rondo {

encoding companion_encoding(std::FILE*) {
  return encoding::utf8;
}

}  // namespace rondo
