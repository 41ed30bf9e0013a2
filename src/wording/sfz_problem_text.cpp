#include "wording/sfz_problem_text.hpp"

#include "wording/bank_problem_text.hpp"

namespace rondo {

std::string sfz_problem_sentence(const sfz_problem& problem) {
  using namespace sfz_messages;
  const place_value name = name_at("name", problem.text);
  switch (problem.kind) {
    case sfz_problem_kind::include_missing:
      return fill(include_missing, {name});
    case sfz_problem_kind::include_cycle:
      return fill(include_cycle, {name});
    case sfz_problem_kind::include_too_deep:
      return fill(include_too_deep, {name, number_at("depth", sfz_include_depth_limit)});
    case sfz_problem_kind::text_too_large:
      return fill(text_too_large, {number_at("bytes", sfz_text_limit)});
    case sfz_problem_kind::sample_missing:
      return fill(sample_missing, {name});
    case sfz_problem_kind::unknown_header:
      return fill(unknown_header, {name});
    case sfz_problem_kind::malformed_opcode:
      return fill(malformed_opcode, {name});
    case sfz_problem_kind::malformed_directive:
      return fill(malformed_directive, {name});
    case sfz_problem_kind::value_out_of_range:
      return fill(value_out_of_range, {name});
    case sfz_problem_kind::generator_skipped:
      return fill(generator_skipped, {name});
    case sfz_problem_kind::loop_dropped:
      return fill(loop_dropped, {name});
    case sfz_problem_kind::region_without_sample:
      break;
  }
  return std::string(region_without_sample.view());
}

std::string describe_sfz_problem(const sfz_problem& problem) {
  const place_value file = name_at("file", problem.file);
  const place_value sentence = text_at("problem", sfz_problem_sentence(problem));
  if (problem.line == 0) {
    return fill(bank_messages::broken_bank, {file, sentence});
  }
  return fill(sfz_messages::at_line, {file, number_at("line", problem.line), sentence});
}

}  // namespace rondo
