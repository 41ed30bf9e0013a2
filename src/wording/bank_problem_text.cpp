#include "wording/bank_problem_text.hpp"

#include <cstdint>

#include "base/failure.hpp"
#include "base/number_text.hpp"

namespace rondo {

namespace {

// The bank's positions and lengths are signed: a zone's offsets may move them below zero.
place_value signed_at(std::string_view place, std::int64_t value) {
  const auto magnitude = static_cast<std::uint64_t>(value);
  std::string text(value < 0 ? "-" : "");
  return text_at(place, text.append(number_text(value < 0 ? 0 - magnitude : magnitude)));
}

}  // namespace

std::string describe_soundfont_problem(const soundfont_problem& problem) {
  using namespace bank_messages;
  const place_value id = text_at("id", problem.table);
  const place_value record = number_at("record", problem.record);
  const place_value name = name_at("name", problem.name);
  const place_value first = signed_at("first", problem.first);
  const place_value last = signed_at("last", problem.second);
  switch (problem.check) {
    case soundfont_check::not_soundfont:
      return std::string(not_soundfont.view());
    case soundfont_check::past_end_of_file:
    case soundfont_check::past_parent:
      return fill(problem.check == soundfont_check::past_end_of_file ? past_end_of_file.form()
                                                                     : past_parent.form(),
                  {id, signed_at("at", problem.first), signed_at("end", problem.second),
                   signed_at("limit", problem.third)});
    case soundfont_check::partial_records:
      return fill(partial_records,
                  {id, signed_at("length", problem.first), signed_at("record", problem.second)});
    case soundfont_check::missing_chunk:
      return fill(missing_chunk, {id});
    case soundfont_check::missing_terminal:
      return fill(missing_terminal, {id});
    case soundfont_check::index_outside_table:
      return fill(index_outside_table, {id, record, signed_at("index", problem.first),
                                        signed_at("records", problem.second)});
    case soundfont_check::low_bytes_size:
      return fill(low_bytes_size,
                  {signed_at("length", problem.first), signed_at("frames", problem.second)});
    case soundfont_check::rom_sample:
      return fill(rom_sample, {record, name});
    case soundfont_check::empty_sample:
      return fill(empty_sample, {record, name});
    case soundfont_check::sample_outside_data:
      return fill(sample_outside_data,
                  {record, name, first, last, signed_at("length", problem.third)});
    case soundfont_check::zone_outside_data:
      return fill(zone_outside_data,
                  {record, name, first, last, signed_at("length", problem.third)});
    case soundfont_check::loop_outside_sample:
      if (problem.third <= 0) {
        return fill(loop_outside_unknown, {record, name, first, last});
      }
      return fill(loop_outside_sample,
                  {record, name, first, last, signed_at("length", problem.third)});
    case soundfont_check::unterminated_name:
      return fill(unterminated_name, {record, name});
    case soundfont_check::vorbis_end_offset:
      break;
  }
  return fill(vorbis_end_offset, {record, name, signed_at("frames", problem.first)});
}

void report_broken_soundfont(std::string_view bank, const soundfont_problem& problem) {
  report_failure(
      file_error_status,
      fill(bank_messages::broken_bank,
           {name_at("file", bank), text_at("problem", describe_soundfont_problem(problem))}));
}

}  // namespace rondo
