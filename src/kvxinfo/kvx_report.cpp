#include "kvxinfo/kvx_report.hpp"

#include <algorithm>

#include "base/number_text.hpp"
#include "kvx/header_layout.hpp"
#include "kvx/kvx_inspection.hpp"
#include "kvxinfo/kvxinfo_messages.hpp"
#include "text/input_cause_text.hpp"
#include "text/messages.hpp"
#include "text/utf8_text.hpp"
#include "wording/kvx_problem_text.hpp"

namespace rondo {

std::string seam_text(const std::optional<double>& figure_db, encoding in) {
  if (!figure_db) {
    return std::string(kvxinfo_messages::seam_undefined.view(in));
  }
  return fill(kvxinfo_messages::decibels.form(in, message_language()),
              {decimal_at("level", *figure_db, 1)});
}

void print_text_report(std::FILE* console, std::string_view name, const kvx_summary& summary,
                       const loop_check& loop_look) {
  using namespace kvxinfo_messages;
  const kvx_fields& fields = summary.fields;
  std::string text = fill(heading, {name_at("file", name)});
  if (summary.decoded) {
    text.append(fill(width, {number_at("bits", fields.bits)}));
    const place_value code = number_at("code", fields.rate_code);
    text.append(summary.sample_rate
                    ? fill(rate_code, {code, number_at("rate", *summary.sample_rate)})
                    : fill(rate_code_unknown, {code}));
    text.append(fill(sample_count, {number_at("count", fields.sample_count)}));
    if (fields.loop_mode == rondo::loop_on) {
      text.append(fill(loop_present, {number_at("address", fields.loop_address, 16)}));
      if (loop_look.measured) {
        text.append(
            fill(seam, {text_at("seam", seam_text(loop_look.seam_db, message_encoding()))}));
        text.append(
            fill(step, {text_at("step", seam_text(loop_look.click_db, message_encoding()))}));
        if (loop_look.past_end) {
          text.append(loop_past_end.view());
        }
      }
    } else if (fields.loop_mode == rondo::loop_off) {
      text.append(loop_absent.view());
    } else {
      text.append(loop_unknown.view());
    }
    text.append(fill(body_length, {number_at("length", summary.body_length),
                                   words_at("bytes", kvx_messages::bytes, summary.body_length)}));
  }
  for (const kvx_problem& one : summary.problems) {
    text.append(fill(kvx_messages::problem, {text_at("problem", describe_problem(one))}));
  }
  text.append(summary.valid() ? valid.view() : not_valid.view());
  print(console, text);
}

std::string other_format_line(std::string_view name, std::string_view what) {
  return fill(kvxinfo_messages::other_format, {name_at("file", name), text_at("what", what)});
}

void print_text_other_format(std::FILE* console, std::string_view name, std::string_view what) {
  print(console, other_format_line(name, what));
}

namespace {

// One problem, with the same keys whatever it is; "format" only for another sound format.
std::string problem_json(std::string_view check, std::string_view format,
                         const kvx_problem& problem) {
  std::string json = "{\"check\":\"" + std::string(check) + "\"";
  if (!format.empty()) {
    json += ",\"format\":\"" + std::string(format) + "\"";
  }
  json += ",\"offset\":" + number_text(problem.offset);
  json += ",\"expected\":" + number_text(problem.expected);
  // "or" is written only when the problem carries a second value, so readers of the JSON must
  // treat the key as optional.
  if (problem.alternative) {
    json += ",\"or\":" + number_text(*problem.alternative);
  }
  return json + ",\"found\":" + number_text(problem.found) + "}";
}

// The object's first fields for a file that could be read.
std::string readable_file_json(std::string_view name, bool valid) {
  // The object is left open: the caller adds further fields, each with its own leading comma, and
  // the closing brace. The parentheses matter too, since braces would make a string of two
  // characters, code 1 and the brace.
  std::string json(1, '{');
  json.append(json_file_fields(name)).append(",\"readable\":true,\"valid\":");
  return json.append(valid ? "true" : "false");
}

}  // namespace

void print_json_report(std::FILE* console, std::string_view name, const kvx_summary& summary,
                       const loop_check& loop) {
  const kvx_fields& fields = summary.fields;
  std::string json = readable_file_json(name, summary.valid());
  if (summary.decoded) {
    json += ",\"bits\":" + number_text(fields.bits);
    json += ",\"rate_code\":" + number_text(fields.rate_code);
    json +=
        ",\"sample_rate\":" + (summary.sample_rate ? number_text(*summary.sample_rate) : "null");
    json += ",\"sample_count\":" + number_text(fields.sample_count);
    json += ",\"loop\":";
    json += summary.loop_on() ? "true" : "false";
    json += ",\"loop_mode\":" + number_text(fields.loop_mode);
    json += ",\"loop_address\":" + number_text(fields.loop_address);
    if (loop.measured) {
      json += ",\"loop_seam_db\":";
      json += loop.seam_db ? decimal_text(*loop.seam_db, 1) : std::string("null");
      json += ",\"loop_seam_frames\":" + number_text(loop.seam_frames);
      json += ",\"loop_click_db\":";
      json += loop.click_db ? decimal_text(*loop.click_db, 1) : std::string("null");
    }
    json += ",\"body_length\":" + number_text(summary.body_length);
  }
  json += ",\"problems\":[";
  for (std::size_t i = 0; i < summary.problems.size(); ++i) {
    const kvx_problem& problem = summary.problems[i];
    json += i == 0 ? "" : ",";
    json += problem_json(check_name(problem.check), {}, problem);
  }
  json += "],\"warnings\":[";
  if (loop.past_end) {
    json += "{\"warning\":\"loop_past_end\",\"loop_address\":" + number_text(fields.loop_address) +
            ",\"sample_count\":" + number_text(fields.sample_count) + "}";
  }
  json += "]}\n";
  print(console, json);
}

// The one problem of a file that is not kvx: its first byte, where the magic should be.
std::string json_not_kvx(std::string_view name, std::string_view check, std::string_view format,
                         std::uint8_t first_byte) {
  const kvx_problem at_magic{kvx_check::magic, 0, header_template[0], std::nullopt, first_byte};
  std::string json = readable_file_json(name, false).append(",\"problems\":[");
  json += problem_json(check, format, at_magic);
  return json.append("],\"warnings\":[]");
}

void print_json_other_format(std::FILE* console, std::string_view name, sound_container container,
                             std::uint8_t first_byte) {
  const bool wave = container == sound_container::wave;
  std::string json = json_not_kvx(name, wave ? "wave_file" : "not_kvx",
                                  wave ? "" : container_name(container), first_byte);
  print(console, json.append("}\n"));
}

namespace {

// kvxinfo's report names four causes, as its JSON does: a file it has no descriptor for is one
// it cannot read.
sentence_form unreadable_sentence(input_cause cause) {
  return input_cause_sentence(cause == input_cause::out_of_descriptors ? input_cause::read_failed
                                                                       : cause);
}

}  // namespace

std::string unreadable_line(std::string_view name, input_cause cause) {
  return fill(unreadable_sentence(cause), {name_at("file", name)});
}

void print_text_unreadable(std::FILE* console, std::string_view name, input_cause cause) {
  print(console, unreadable_line(name, cause));
}

std::string_view unreadable_text(input_cause cause) {
  // The words behind the file's name: its "]" and the line break go.
  const sentence_form sentence = unreadable_sentence(cause);
  std::string_view text = sentence.text.substr(sentence.marks.back().offset);
  text.remove_prefix(1);
  text.remove_suffix(1);
  // "] not found." in English: the words stand behind a space.
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  return text;
}

void print_json_unreadable(std::FILE* console, std::string_view name, input_cause cause) {
  // This object has no "problems" or "warnings", so a script must look at "readable" before it
  // reads those lists.
  std::string json = "{";
  json += json_file_fields(name);
  json += ",\"readable\":false,\"valid\":false,\"error\":\"";
  json += cause_name(cause);
  print(console, json.append("\"}\n"));
}

const char* cause_name(input_cause cause) {
  // The last two causes leave the switch for the shared return. With no default here, a compiler
  // can point out a cause added to the enumeration later.
  switch (cause) {
    case input_cause::missing:
      return "missing";
    case input_cause::not_regular:
      return "not_regular";
    case input_cause::permission:
      return "permission";
    case input_cause::out_of_descriptors:
    case input_cause::read_failed:
      break;
  }
  return "read_failed";
}

std::string json_file_fields(std::string_view name) {
  return json_name_fields("file", name);
}

std::string json_name_fields(std::string_view key, std::string_view name) {
  const std::string field = json_string(key) + ":";
  if (is_valid_utf8(name)) {
    return field + json_string(name);
  }
  std::string hex;
  for (const char c : name) {
    hex += number_text(static_cast<unsigned char>(c), 16, 2);
  }
  return field + json_string(repaired_utf8(name)) + "," + json_string(std::string(key) + "_hex") +
         ":\"" + hex + "\"";
}

void print_json_unreadable_folder(std::FILE* console, std::string_view name, input_cause cause) {
  std::string json = "{";
  json += json_name_fields("folder", name);
  json += ",\"readable\":false,\"error\":\"";
  json += cause_name(cause);
  print(console, json.append("\"}\n"));
}

void print_json_empty_folder(std::FILE* console, std::string_view name, std::size_t below) {
  std::string json = "{";
  json += json_name_fields("folder", name);
  json += ",\"readable\":true,\"kvx_files\":0";
  if (below > 0) {
    json += ",\"kvx_files_below\":" + number_text(below);
  }
  print(console, json.append("}\n"));
}

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // Compared as a signed char, the bytes of a multibyte UTF-8 character could count as below
    // 0x20 and be escaped one by one.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "\\u00" + number_text(byte, 16, 2);
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace rondo
