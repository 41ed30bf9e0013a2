#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "base/failure.hpp"
#include "kvx/kvx_inspection.hpp"
#include "kvxinfo/loop_check.hpp"
#include "text/encoding.hpp"
#include "wave/sound_container.hpp"

namespace rondo {

// The decoded header and every problem, as lines for a reader. A measured loop adds its seam and
// its step after the loop address, and a warning when it lies past the end.
void print_text_report(std::FILE* console, std::string_view name, const kvx_summary& summary,
                       const loop_check& loop = {});
// The seam or the step as the reports and the picture's title show it, in the given encoding:
// one decimal and dB, or undefined.
std::string seam_text(const std::optional<double>& figure_db, encoding in);
// "ファイル[name]は" and what the file is, in one line.
std::string other_format_line(std::string_view name, std::string_view what);
void print_text_other_format(std::FILE* console, std::string_view name, std::string_view what);
// Why the file could not be read, in one line.
std::string unreadable_line(std::string_view name, input_cause cause);
void print_text_unreadable(std::FILE* console, std::string_view name, input_cause cause);
// The same cause without the name: the text behind "ファイル[name]", without its bracket and
// its line break.
std::string_view unreadable_text(input_cause cause);

// One JSON object on one line, for scripts; a measured loop adds "loop_seam_db" (null where
// undefined), "loop_seam_frames" and "loop_click_db" (null where undefined), and its warnings go
// into "warnings".
void print_json_report(std::FILE* console, std::string_view name, const kvx_summary& summary,
                       const loop_check& loop = {});

// A sound file that is not kvx: one problem, "wave_file", or "not_kvx" with its "format".
// The object of a file that is not kvx, without its closing brace: its one problem, `check`
// with the `format` when one is given, and no warnings.
std::string json_not_kvx(std::string_view name, std::string_view check, std::string_view format,
                         std::uint8_t first_byte);

void print_json_other_format(std::FILE* console, std::string_view name, sound_container container,
                             std::uint8_t first_byte);

void print_json_unreadable(std::FILE* console, std::string_view name, input_cause cause);

// The "error" of an unreadable file.
const char* cause_name(input_cause cause);

// A JSON string of UTF-8 text: quotes, backslashes and control characters escaped, every other
// byte as it stands (a UTF-8 name stays readable).
std::string json_string(std::string_view text);

// "file" and, for a name that is not valid UTF-8, "file_hex": the JSON has to be UTF-8, so the
// name's bad bytes become U+FFFD and its exact bytes come in lower-case hexadecimal beside it.
std::string json_file_fields(std::string_view name);
// The same for another key: "folder" and "folder_hex".
std::string json_name_fields(std::string_view key, std::string_view name);

// A folder that cannot be read: {"folder":…,"readable":false,"error":…}, the error as a file's.
void print_json_unreadable_folder(std::FILE* console, std::string_view name, input_cause cause);
// A folder with no .kvx file: "kvx_files":0 and, read without -R, "kvx_files_below" where its
// subfolders hold some.
void print_json_empty_folder(std::FILE* console, std::string_view name, std::size_t below);

}  // namespace rondo
