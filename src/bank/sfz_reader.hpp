#pragma once

// The SFZ reader: a text of headers and opcodes over sound files of their own becomes the list
// of samples it plays. It reads the text and the folders the samples lie in, never a sample.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bank/played_sample.hpp"

namespace rondo {

// Nested #include deeper than this is refused: a text that includes itself through a chain of
// names no cycle check sees (each name another link) stops here.
inline constexpr std::size_t sfz_include_depth_limit = 16;
// The bytes a bank may come to: its text and includes, what #define puts in, what each region
// takes from the headers above it and what the reader keeps of it, so that the reader's memory
// and time follow this bound whatever the text nests, repeats or inherits.
inline constexpr std::uint64_t sfz_text_limit = std::uint64_t{32} << 20;

enum class sfz_problem_kind : std::uint8_t {
  // The bank's text is incomplete: the program must not take it as read.
  include_missing,   // #include names a file that is not there; text: the name as written
  include_cycle,     // #include of a file that is being read already; text: the name
  include_too_deep,  // #include beyond sfz_include_depth_limit; text: the name
  text_too_large,    // the bank came to more than sfz_text_limit; read up to there
  // A region that plays nothing; the other regions go on.
  sample_missing,  // its sample file is not found; text: the sample as written
  // Text that is not SFZ; what it would have set is not taken.
  unknown_header,       // text: the header's name
  malformed_opcode,     // no name, no value, or a value that is no number, key or mode; text: it
  malformed_directive,  // a # line that is no #define or #include of the right form; text: it
  value_out_of_range,   // a number or key past what the opcode may hold; taken as unset
  // Notes: the region plays, or is left out on purpose.
  generator_skipped,      // a built-in generator ("*sine") instead of a file; text: its name
  loop_dropped,           // the loop opcodes make no loop inside the played frames; text: why
  region_without_sample,  // a region that names no sample
};

// A note says what the reader chose; anything else means the bank is not what its maker wrote.
constexpr bool sfz_problem_is_note(sfz_problem_kind kind) {
  return kind == sfz_problem_kind::generator_skipped || kind == sfz_problem_kind::loop_dropped ||
         kind == sfz_problem_kind::region_without_sample;
}

// The kind's name as the programs' JSON gives it: the enumerator's own.
constexpr const char* sfz_problem_name(sfz_problem_kind kind) {
  switch (kind) {
    case sfz_problem_kind::include_missing:
      return "include_missing";
    case sfz_problem_kind::include_cycle:
      return "include_cycle";
    case sfz_problem_kind::include_too_deep:
      return "include_too_deep";
    case sfz_problem_kind::text_too_large:
      return "text_too_large";
    case sfz_problem_kind::sample_missing:
      return "sample_missing";
    case sfz_problem_kind::unknown_header:
      return "unknown_header";
    case sfz_problem_kind::malformed_opcode:
      return "malformed_opcode";
    case sfz_problem_kind::malformed_directive:
      return "malformed_directive";
    case sfz_problem_kind::value_out_of_range:
      return "value_out_of_range";
    case sfz_problem_kind::generator_skipped:
      return "generator_skipped";
    case sfz_problem_kind::loop_dropped:
      return "loop_dropped";
    case sfz_problem_kind::region_without_sample:
      break;
  }
  return "region_without_sample";
}

// Where a problem stands: the file (the bank or one it includes, as it was found) and the line
// (from 1) of the region's header or of the text at fault; line 0 for the file as a whole.
struct sfz_problem {
  sfz_problem_kind kind;
  std::string file;
  std::uint32_t line = 0;
  std::string text;

  friend bool operator==(const sfz_problem&, const sfz_problem&) = default;
};

struct sfz_bank {
  // In the order of their first region. `number` is that region's index in the bank, from 0
  // like a SoundFont's sample numbers, counting every region of the text (those that play
  // nothing too), so that a sample keeps its number when another region's file goes missing.
  std::vector<played_sample> samples;
  std::vector<sfz_problem> problems;  // in the order of the text
  // Opcodes the reader has no use for (envelopes, filters, velocity ranges, ...), each time one
  // stands in the text.
  std::uint64_t ignored_opcodes = 0;
};

// Reads the bank. The .sfz file itself that cannot be read is a failure, as any input is;
// everything inside it is a problem of the result.
sfz_bank read_sfz(const std::string& file_name);

}  // namespace rondo
