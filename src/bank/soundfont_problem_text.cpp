#include "bank/soundfont_problem_text.hpp"

#include "bank/bank_messages.hpp"
#include "base/failure.hpp"
#include "base/number_text.hpp"
#include "text/sentence.hpp"

namespace rondo {

namespace {

std::string signed_text(std::int64_t value) {
  std::string text(value < 0 ? "-" : "");
  const auto magnitude = static_cast<std::uint64_t>(value);
  return text.append(number_text(value < 0 ? 0 - magnitude : magnitude));
}

// "sample 12 [Piano C4]", the name shown as the messages show names.
std::string sample_text(const soundfont_problem& problem) {
  return fill(bank_messages::sample_named,
              {number_at("record", problem.record), name_at("name", problem.name)});
}

// "the smpl": a chunk or table by its id.
std::string subject(std::string_view id) {
  return std::string(bank_messages::the_id.view()).append(id);
}

// "12 to 80".
std::string span_text(const soundfont_problem& problem) {
  return signed_text(problem.first)
      .append(bank_messages::span_to.view())
      .append(signed_text(problem.second));
}

}  // namespace

std::string describe_soundfont_problem(const soundfont_problem& problem) {
  using namespace bank_messages;
  using enum soundfont_check;
  const std::string& id = problem.table;
  std::string text;
  switch (problem.check) {
    case not_soundfont:
      return std::string(bank_messages::not_soundfont.view());
    case past_end_of_file:
    case past_parent:
      text = subject(id);
      text.append(chunk_at.view()).append(signed_text(problem.first)).append(chunk_ends.view());
      text.append(signed_text(problem.second));
      text.append(problem.check == past_end_of_file ? past_file.view()
                                                    : bank_messages::past_parent.view());
      return text.append(signed_text(problem.third)).append(past_close.view());
    case partial_records:
      text = subject(id);
      text.append(table_of.view()).append(signed_text(problem.first)).append(not_whole.view());
      return text.append(signed_text(problem.second)).append(record_bytes.view());
    case missing_chunk:
      return subject(id).append(bank_messages::missing_chunk.view());
    case missing_terminal:
      return subject(id).append(bank_messages::missing_terminal.view());
    case index_outside_table:
      text = subject(id);
      text.append(record_prefix.view()).append(number_text(problem.record));
      text.append(points_at.view()).append(signed_text(problem.first));
      text.append(outside_table.view()).append(signed_text(problem.second));
      return text.append(records_close.view());
    case low_bytes_size:
      text = std::string(low_bytes_of.view()).append(signed_text(problem.first));
      text.append(low_bytes_frames.view()).append(signed_text(problem.second));
      return text.append(low_bytes_read.view());
    case rom_sample:
      return sample_text(problem).append(bank_messages::rom_sample.view());
    case empty_sample:
      return sample_text(problem).append(bank_messages::empty_sample.view());
    case sample_outside_data:
      text = sample_text(problem).append(span_open.view()).append(span_text(problem));
      text.append(outside_data.view()).append(signed_text(problem.third));
      return text.append(outside_close.view());
    case zone_outside_data:
      text = sample_text(problem).append(zone_plays.view()).append(span_text(problem));
      text.append(zone_outside.view()).append(signed_text(problem.third));
      return text.append(zone_close.view());
    case loop_outside_sample:
      text = sample_text(problem).append(loop_from.view()).append(span_text(problem));
      // A Vorbis sample's length is known only once it is decoded.
      if (problem.third <= 0) {
        return text.append(loop_outside_unknown.view());
      }
      text.append(loop_length.view()).append(signed_text(problem.third));
      return text.append(loop_length_close.view()).append(loop_outside.view());
    case unterminated_name:
      return sample_text(problem).append(bank_messages::unterminated_name.view());
    case vorbis_end_offset:
      text =
          sample_text(problem).append(vorbis_end_moved.view()).append(signed_text(problem.first));
      return text.append(vorbis_end_ignored.view());
  }
  return text;
}

void report_broken_soundfont(std::string_view bank, const soundfont_problem& problem) {
  report_failure(
      file_error_status,
      fill(bank_messages::broken_bank,
           {name_at("file", bank), text_at("problem", describe_soundfont_problem(problem))}));
}

}  // namespace rondo
