#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bank/played_sample.hpp"
#include "platform/input_stream.hpp"

namespace rondo {

// What a SoundFont bank can have wrong. The first five end the reading (the bank cannot be
// listed); the others are met by leaving something out, and the listing says what.
enum class soundfont_check : std::uint8_t {
  // Fatal.
  not_soundfont,     // the file does not start with RIFF ... sfbk
  past_end_of_file,  // chunk at `first` (id `table`) ends at `second`; the file at `third`
  past_parent,       // chunk at `first` (id `table`) ends at `second`; its parent at `third`
  partial_records,   // table `table` of `first` bytes, not whole records of `second` bytes
  missing_chunk,     // no chunk `table` (smpl, or a table of pdta)
  // Left out, or read another way.
  missing_terminal,     // table `table` is empty: not even its terminal record
  index_outside_table,  // record `record` of `table` points at `first`; the table has `second`
  rom_sample,           // sample `record` lives in a sound ROM, not in the file
  empty_sample,         // sample `record` has no frames (start `first`, end `second`)
  sample_outside_data,  // sample `record`, from `first` to `second`, leaves `third` of data
  zone_outside_data,    // a zone plays sample `record` from `first` to `second` of `third`
  loop_outside_sample,  // a zone's loop `first` to `second` of sample `record` leaves its frames
                        // (`third` when known): it is played without the loop
  unterminated_name,    // sample `record`'s name fills its 20 bytes with no zero: all are taken
  low_bytes_size,       // sm24 of `first` bytes, not the `second` of smpl's frames: 16-bit read
  vorbis_end_offset,    // a zone moves the end of Vorbis sample `record` by `first` frames,
                        // which cannot be placed without decoding it: played to its end
};

// A note says what the reader chose (a sample that no file holds, an end it cannot place);
// anything else means the bank is not what its maker wrote.
constexpr bool soundfont_problem_is_note(soundfont_check check) {
  return check == soundfont_check::rom_sample || check == soundfont_check::vorbis_end_offset;
}

struct soundfont_problem {
  soundfont_check check = soundfont_check::not_soundfont;
  std::string table{};       // the chunk or table concerned, its four-letter id
  std::uint32_t record = 0;  // the sample's number, or the record of the table concerned
  std::string name{};        // the sample's name, where it is about a sample
  std::int64_t first = 0;
  std::int64_t second = 0;
  std::int64_t third = 0;

  friend bool operator==(const soundfont_problem&, const soundfont_problem&) = default;
};

// A stereo pair: two samples whose headers name each other, one left and one right. Each is
// listed on its own; a caller can mix them.
struct sample_pair {
  std::uint32_t left = 0;  // sample numbers
  std::uint32_t right = 0;

  friend bool operator==(const sample_pair&, const sample_pair&) = default;
};

// A preset, and the instruments its zones play, each once, by number.
struct soundfont_preset {
  std::string name;
  std::vector<std::uint32_t> instruments;

  friend bool operator==(const soundfont_preset&, const soundfont_preset&) = default;
};

struct soundfont_listing {
  // By sample number, each sample's variants behind its first way of playing.
  std::vector<played_sample> samples;
  std::vector<sample_pair> pairs;
  // In the bank's order: who plays a sample through its instruments.
  std::vector<soundfont_preset> presets;
  // What was left out or read another way, in the order met.
  std::vector<soundfont_problem> problems;
};

// Whether the file starts as a SoundFont bank does.
bool is_soundfont(input_stream& in);

// What ends the reading of a bank that cannot be listed: the caller's reporter, which words the
// problem and throws the failure type (status 1), and never returns. The reader gives it the
// problem as values and says nothing itself.
using broken_soundfont_reporter = void (*)(std::string_view bank, const soundfont_problem& problem);

// Lists the samples of a SoundFont 2 or 3 bank, read from `in`, which `bank` names (each
// sample's source names it too). Reads the chunk headers and the tables, never sample data.
// A fatal problem ends the reading through `broken`; an input that ends early is a premature
// end.
soundfont_listing read_soundfont(input_stream& in, std::string_view bank,
                                 broken_soundfont_reporter broken);

}  // namespace rondo
