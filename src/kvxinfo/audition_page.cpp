#include "kvxinfo/audition_page.hpp"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "base/contract.hpp"
#include "base/number_text.hpp"
#include "kvx/body_encoding.hpp"
#include "kvx/header_layout.hpp"
#include "kvxinfo/audition_messages.hpp"
#include "kvxinfo/audition_page_text.hpp"
#include "kvxinfo/file_picture.hpp"
#include "kvxinfo/kvx_report.hpp"
#include "kvxinfo/kvxinfo_messages.hpp"
#include "platform/file_identity.hpp"
#include "text/file_errors.hpp"
#include "text/messages.hpp"
#include "text/name_text.hpp"
#include "text/utf8_text.hpp"
#include "wording/kvx_problem_text.hpp"

namespace rondo {

namespace {

constexpr encoding utf8 = encoding::utf8;

// The script stands inside the page's one script element: nothing in it may end that element
// or open a comment that would hide its end.
consteval bool safe_in_a_script_element(std::string_view script) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (std::size_t at = 0; at < script.size(); ++at) {
    for (const std::string_view bad : {std::string_view("</script"), std::string_view("<!--")}) {
      std::size_t i = 0;
      while (i < bad.size() && at + i < script.size() && lower(script[at + i]) == bad[i]) {
        ++i;
      }
      if (i == bad.size()) {
        return false;
      }
    }
  }
  return true;
}
static_assert(safe_in_a_script_element(audition_page_text::script));

// Text of any bytes as HTML text or an attribute value: UTF-8 (bad bytes repaired), the five
// characters that mean something in markup as references, and control characters as numeric
// references, which the parser keeps as they are where a raw carriage return would become a
// line feed.
std::string html_text(std::string_view text) {
  std::string out;
  for (const char c : repaired_utf8(text)) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          out.append("&#").append(number_text(byte)).append(";");
        } else {
          out += c;
        }
    }
  }
  return out;
}

// A JSON string that may stand inside a script element: besides JSON's own escapes, no "<",
// ">" or "&", so that no "</script>" or "<!--" can form.
std::string script_json_string(std::string_view text) {
  std::string out;
  for (const char c : json_string(repaired_utf8(text))) {
    switch (c) {
      case '<':
        out += "\\u003c";
        break;
      case '>':
        out += "\\u003e";
        break;
      case '&':
        out += "\\u0026";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The markup with each "{{key}}" replaced by its value; every key must have one.
std::string filled(std::string_view markup,
                   std::span<const std::pair<std::string_view, std::string>> values) {
  std::string out;
  for (std::size_t at = 0;;) {
    const std::size_t open = markup.find("{{", at);
    out.append(markup.substr(at, open - at));
    if (open == std::string_view::npos) {
      return out;
    }
    const std::size_t close = markup.find("}}", open);
    expects(close != std::string_view::npos, "a page key is closed");
    const std::string_view key = markup.substr(open + 2, close - open - 2);
    const auto value =
        std::ranges::find(values, key, &std::pair<std::string_view, std::string>::first);
    expects(value != values.end(), "every page key has a value");
    out.append(value->second);
    at = close + 2;
  }
}

constexpr std::string_view samples_key = "{{samples}}";

std::string page_head() {
  namespace text = audition_messages;
  const std::string_view markup =
      audition_page_text::markup.substr(0, audition_page_text::markup.find(samples_key));
  const std::array<std::pair<std::string_view, std::string>, 5> values{{
      {"lang", html_text(text::language_tag.view(utf8))},
      {"title", html_text(text::title.view(utf8))},
      {"about", html_text(text::about.view(utf8))},
      {"keys", html_text(text::keys.view(utf8))},
      {"no_audio", html_text(text::no_audio.view(utf8))},
  }};
  return filled(markup, values);
}

std::string page_tail() {
  const std::size_t samples = audition_page_text::markup.find(samples_key);
  expects(samples != std::string_view::npos, "the page has a place for the samples");
  const std::array<std::pair<std::string_view, std::string>, 1> values{
      {{"script", std::string(audition_page_text::script)}}};
  return filled(audition_page_text::markup.substr(samples + samples_key.size()), values);
}

// A message without the line break it ends in for the text report.
std::string_view without_break(std::string_view message) {
  while (!message.empty() && message.back() == '\n') {
    message.remove_suffix(1);
  }
  return message;
}

// A line of the text report without its indent and its line break.
std::string_view line_of(std::string_view message) {
  message.remove_prefix(std::min(message.find_first_not_of(' '), message.size()));
  return without_break(message);
}

struct figure {
  std::string_view label;
  std::string value;
};

std::vector<figure> figures_of(const kvx_summary& summary, const body_look& look,
                               std::uint64_t held) {
  namespace text = audition_messages;
  const kvx_fields& fields = summary.fields;
  std::vector<figure> out;
  out.push_back({text::rate.view(utf8), summary.sample_rate
                                            ? number_text(*summary.sample_rate) + " Hz"
                                            : std::string(kvxinfo_messages::unknown.view(utf8))});
  out.push_back({text::width.view(utf8),
                 fill(kvxinfo_messages::bits.form(utf8), {number_at("bits", fields.bits)})});
  std::string length_text =
      fill(text::samples.form(utf8), {number_at("count", fields.sample_count)});
  if (summary.sample_rate) {
    const double seconds =
        static_cast<double>(fields.sample_count) / static_cast<double>(*summary.sample_rate);
    length_text.append(" (")
        .append(fill(kvxinfo_messages::seconds.form(utf8), {decimal_at("seconds", seconds, 2)}))
        .append(")");
  }
  out.push_back({text::length.view(utf8), std::move(length_text)});
  if (!summary.loop_on()) {
    out.push_back({text::loop.view(utf8), std::string(text::no_loop.view(utf8))});
  } else if (fields.loop_address < held) {
    // The loop's first and last frames, as the wrap joins them.
    out.push_back(
        {text::loop.view(utf8), number_text(fields.loop_address)
                                    .append("\xE2\x80\x93")
                                    .append(number_text(held - 1))
                                    .append(" (")
                                    .append(fill(text::samples.form(utf8),
                                                 {number_at("count", held - fields.loop_address)}))
                                    .append(")")});
  } else {
    out.push_back({text::loop.view(utf8), number_text(fields.loop_address)});
  }
  if (look.loop.measured) {
    out.push_back({text::seam.view(utf8), seam_text(look.loop.seam_db, utf8)});
    out.push_back({text::step.view(utf8), seam_text(look.loop.click_db, utf8)});
  }
  return out;
}

// The note lines of a kvx file: its problems, its loop past the end, no sound.
std::vector<std::string> notes_of(const kvx_summary& summary, const body_look& look,
                                  std::uint64_t held) {
  std::vector<std::string> notes;
  for (const kvx_problem& problem : summary.problems) {
    const std::string line =
        fill(kvx_messages::problem.form(utf8), {text_at("problem", describe_problem(problem))});
    notes.emplace_back(line_of(line));
  }
  if (!summary.valid()) {
    notes.emplace_back(line_of(kvxinfo_messages::not_valid.view(utf8)));
  }
  if (look.loop.past_end) {
    notes.emplace_back(line_of(kvxinfo_messages::loop_past_end.view(utf8)));
  }
  if (summary.valid() && held == 0) {
    notes.emplace_back(audition_messages::no_sound.view(utf8));
  }
  return notes;
}

std::string left_out_note() {
  namespace text = audition_messages;
  return fill(text::left_out.form(utf8), {number_at("limit", audition_body_limit / (1024 * 1024))});
}

std::string article_start(std::uint64_t index, std::string_view name) {
  return "<article class=\"sample\" tabindex=\"-1\" data-index=\"" + number_text(index) +
         "\">\n<h2>" + html_text(page_text([&] { return displayed_name(name); })) + "</h2>\n";
}

std::string controls() {
  namespace text = audition_messages;
  std::string out = "<div class=\"controls\">";
  for (const auto& [how, label] :
       {std::pair{"held", text::play.view(utf8)}, std::pair{"wrap", text::wrap.view(utf8)},
        std::pair{"stop", text::stop.view(utf8)}}) {
    out.append("<button type=\"button\" data-play=\"")
        .append(how)
        .append("\">")
        .append(html_text(label))
        .append("</button>");
  }
  return out.append("</div>\n");
}

std::string notes_markup(std::span<const std::string> notes) {
  std::string out;
  for (const std::string& note : notes) {
    out.append("<p class=\"note\">").append(html_text(note)).append("</p>\n");
  }
  return out;
}

// The data block's fields before the body: the name as the heading shows it, and what the
// script needs to play the sound.
std::string data_start(std::string_view name, const std::optional<std::uint32_t>& rate,
                       std::uint8_t bits, std::uint64_t frames,
                       const std::optional<std::uint64_t>& loop) {
  std::string out = "<script type=\"application/json\" class=\"sample-data\">{\"name\":";
  out.append(script_json_string(page_text([&] { return displayed_name(name); })));
  out.append(",\"rate\":").append(rate ? number_text(*rate) : std::string("null"));
  out.append(",\"bits\":").append(number_text(bits));
  out.append(",\"frames\":").append(number_text(frames));
  out.append(",\"loop\":").append(loop ? number_text(*loop) : std::string("null"));
  return out.append(",\"body\":");
}

constexpr std::string_view data_end = "}</script>\n</article>\n";

constexpr std::array<char, 64> base64_digits = [] {
  std::array<char, 64> digits{};
  constexpr std::string_view text =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::ranges::copy(text, digits.begin());
  return digits;
}();

// Bytes as base64, with padding: called on whole groups of three but for the last bytes.
void append_base64(std::string& out, std::span<const std::uint8_t> bytes) {
  std::size_t at = 0;
  for (; at + 3 <= bytes.size(); at += 3) {
    const std::uint32_t group = std::uint32_t{bytes[at]} << 16 | std::uint32_t{bytes[at + 1]} << 8 |
                                std::uint32_t{bytes[at + 2]};
    for (const int shift : {18, 12, 6, 0}) {
      out += base64_digits[(group >> shift) & 0x3F];
    }
  }
  const std::size_t left = bytes.size() - at;
  if (left > 0) {
    const std::uint32_t group =
        std::uint32_t{bytes[at]} << 16 | (left > 1 ? std::uint32_t{bytes[at + 1]} << 8 : 0);
    out += base64_digits[(group >> 18) & 0x3F];
    out += base64_digits[(group >> 12) & 0x3F];
    out += left > 1 ? base64_digits[(group >> 6) & 0x3F] : '=';
    out += '=';
  }
}

}  // namespace

audition_page::audition_page(std::string name, std::span<const std::string> inputs)
    : name_(std::move(name)) {
  try {
    if (const std::optional<file_identity> page = identify_named(name_)) {
      for (const std::string& input : inputs) {
        if (identify_named(input) == page) {
          report_file_error(file_error::output_not_opened, name_);
        }
      }
    }
    out_.emplace(name_, std::nullopt);
  } catch (const failure& error) {
    failed_ = error;
    return;
  }
  write(page_head());
}

void audition_page::write(std::string_view text) {
  if (!out_) {
    return;
  }
  try {
    out_->write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  } catch (const failure& error) {
    failed_ = error;
    out_.reset();
  }
}

void audition_page::add_kvx(std::string_view name, input_stream& input, const kvx_summary& summary,
                            const body_look& look) {
  if (!out_) {
    return;
  }
  const kvx_fields& fields = summary.fields;
  const std::uint32_t width = kvx_sample_bytes(fields.bits);
  const std::uint64_t held = samples_held(summary);
  std::vector<std::string> notes = page_text([&] { return notes_of(summary, look, held); });
  const std::uint64_t body_bytes = held * width;
  const bool playable = summary.valid() && summary.sample_rate && held > 0;
  const bool fits = body_bytes <= audition_body_limit - embedded_;
  if (playable && !fits) {
    notes.push_back(left_out_note());
  }
  std::string text = article_start(count_++, name);
  if (summary.decoded) {
    text.append("<dl class=\"figures\">");
    for (const figure& shown : figures_of(summary, look, held)) {
      text.append("<div><dt>")
          .append(html_text(shown.label))
          .append("</dt><dd>")
          .append(html_text(shown.value))
          .append("</dd></div>");
    }
    text.append("</dl>\n").append(controls());
  }
  text.append(notes_markup(notes));
  if (look.picture) {
    const std::string svg = file_picture_svg(name, summary, look);
    // Inline, the picture goes without its XML declaration.
    text.append("<div class=\"picture\">").append(svg.substr(svg.find("<svg"))).append("</div>\n");
  }
  std::optional<std::uint64_t> loop;
  if (summary.loop_on() && fields.loop_address < held) {
    loop = fields.loop_address;
  }
  text.append(data_start(name, summary.sample_rate, fields.bits, held, loop));
  write(text);
  if (playable && fits) {
    embedded_ += body_bytes;
    if (!write_body(input, body_bytes)) {
      // A body that no longer reads whole would play as something else: the page is given up,
      // naming the file.
      try {
        report_input_error(input_cause::read_failed, std::string(name));
      } catch (const failure& error) {
        failed_ = error;
        out_.reset();
      }
    }
  } else {
    write("null");
  }
  write(data_end);
}

bool audition_page::write_body(input_stream& input, std::uint64_t bytes) {
  // Whole groups of three bytes, so that only the last block has padding.
  constexpr std::size_t block = 3 * 16384;
  write("\"");
  input.rewind();
  std::uint64_t left = bytes;
  if (input.skip(kvx_header_size)) {
    std::vector<std::uint8_t> buffer(block);
    std::string text;
    while (left > 0) {
      const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(block, left));
      const std::size_t got = input.read(std::span(buffer).first(wanted));
      if (got == 0) {
        break;
      }
      text.clear();
      append_base64(text, std::span(buffer).first(got));
      write(text);
      left -= got;
      if (got % 3 != 0) {
        break;
      }
    }
  }
  write("\"");
  return left == 0 && !input.read_failed();
}

void audition_page::add_other(std::string_view name, std::string_view lines) {
  if (!out_) {
    return;
  }
  std::vector<std::string> notes;
  for (std::size_t at = 0; at < lines.size();) {
    const std::size_t end = std::min(lines.find('\n', at), lines.size());
    notes.emplace_back(lines.substr(at, end - at));
    at = end + 1;
  }
  std::string text = article_start(count_++, name);
  text.append(notes_markup(notes));
  text.append(data_start(name, std::nullopt, 0, 0, std::nullopt)).append("null");
  write(text);
  write(data_end);
}

bool audition_page::finish(std::FILE* console) {
  if (out_) {
    write(page_tail());
  }
  if (out_) {
    try {
      out_->close();
    } catch (const failure& error) {
      failed_ = error;
    }
    out_.reset();
  }
  if (failed_) {
    print(console, error_message(*failed_));
    return false;
  }
  return true;
}

}  // namespace rondo
