#include "kvxinfo/brief_table.hpp"

#include <algorithm>
#include <array>

#include "base/number_text.hpp"
#include "kvx/header_layout.hpp"
#include "kvxinfo/kvxinfo_messages.hpp"
#include "text/encoding.hpp"
#include "text/name_text.hpp"
#include "text/utf8_text.hpp"

namespace rondo {

namespace {

constexpr std::size_t number_columns = 6;
constexpr std::string_view gap = "  ";

void pad_to(std::string& text, std::size_t width, std::size_t taken) {
  text.append(width > taken ? width - taken : 0, ' ');
}

}  // namespace

std::string seconds_text(std::uint64_t samples, std::uint32_t rate) {
  const std::uint64_t millis = (samples * 1000 + rate / 2) / rate;
  return number_text(millis / 1000) + "." + number_text(millis % 1000, 10, 3);
}

std::size_t display_width(std::string_view text) {
  // In Shift_JIS a character of two bytes is a wide one and a byte alone a narrow one.
  if (message_encoding() != encoding::utf8) {
    return text.size();
  }
  std::size_t width = 0;
  for (std::size_t at = 0; at < text.size();) {
    const utf8_sequence sequence = first_sequence(text.substr(at));
    const auto lead = static_cast<unsigned char>(text[at]);
    // Three bytes and more hold the wide scripts, apart from the half-width katakana
    // (U+FF61 to U+FF9F: EF BD A1 to EF BE 9F).
    const bool half_width_kana = sequence.length == 3 && lead == 0xEF &&
                                 (static_cast<unsigned char>(text[at + 1]) == 0xBE ||
                                  (static_cast<unsigned char>(text[at + 1]) == 0xBD &&
                                   static_cast<unsigned char>(text[at + 2]) >= 0xA1));
    width += sequence.well_formed && sequence.length >= 3 && !half_width_kana ? 2 : 1;
    at += sequence.length;
  }
  return width;
}

void brief_table::add_valid(std::string_view name, const kvx_summary& summary) {
  const kvx_fields& fields = summary.fields;
  // Only a valid file comes here, and a valid file's rate code is in the table.
  const std::uint32_t rate = summary.sample_rate.value();
  const std::uint64_t file_bytes = kvx_header_size + summary.body_length;
  rows_.push_back(
      {displayed_name(name),
       {number_text(fields.bits), number_text(rate), number_text(fields.sample_count),
        seconds_text(fields.sample_count, rate),
        summary.loop_on() ? number_text(fields.loop_address) : "-", number_text(file_bytes)},
       {}});
  ++valid_files_;
  valid_bytes_ += file_bytes;
}

void brief_table::add_other(std::string_view name, std::string_view cause) {
  rows_.push_back({displayed_name(name), {}, std::string(cause)});
}

void brief_table::add_bank(std::string_view name, std::string_view what,
                           std::vector<std::vector<std::string>> samples,
                           std::string problem_lines) {
  rows_.push_back(
      {displayed_name(name), {}, std::string(what), std::move(samples), std::move(problem_lines)});
}

namespace {

// A bank's samples, indented under its row, each column as wide as its widest cell: the number
// and the name to the left, the figures to the right, the players as they come.
void append_samples(std::string& text, const std::vector<std::vector<std::string>>& samples) {
  std::vector<std::size_t> widths;
  for (const auto& cells : samples) {
    widths.resize(std::max(widths.size(), cells.size()), 0);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      widths[i] = std::max(widths[i], display_width(cells[i]));
    }
  }
  for (const auto& cells : samples) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const std::size_t taken = display_width(cells[i]);
      const bool left = i < 2;
      line.append(gap);
      if (!left && i + 1 < cells.size()) {
        pad_to(line, widths[i], taken);
      }
      line.append(cells[i]);
      if (left) {
        pad_to(line, widths[i], taken);
      }
    }
    text.append(line).append("\n");
  }
}

}  // namespace

std::string brief_table::text() const {
  std::size_t name_width = 0;
  std::array<std::size_t, number_columns> widths{};
  for (const row& r : rows_) {
    name_width = std::max(name_width, display_width(r.name));
    for (std::size_t i = 0; i < r.cells.size(); ++i) {
      widths.at(i) = std::max(widths.at(i), r.cells[i].size());
    }
  }
  std::string text;
  for (const row& r : rows_) {
    text.append(r.name);
    if (r.cells.empty()) {
      text.append(gap).append(r.cause).append("\n");
      append_samples(text, r.samples);
      text.append(r.problem_lines);
      continue;
    }
    pad_to(text, name_width, display_width(r.name));
    for (std::size_t i = 0; i < r.cells.size(); ++i) {
      text.append(gap);
      pad_to(text, widths.at(i), r.cells[i].size());
      text.append(r.cells[i]);
    }
    text.append("\n");
  }
  using namespace kvxinfo_messages;
  return text.append(fill(
      brief_total, {number_at("count", valid_files_), words_at("files", brief_files, valid_files_),
                    number_at("bytes", valid_bytes_)}));
}

}  // namespace rondo
