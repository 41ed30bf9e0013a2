#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "kvx/kvx_inspection.hpp"

namespace rondo {

// The decoded header and every problem, as lines for a reader.
void print_text_report(std::FILE* console, std::string_view name, const kvx_summary& summary);

// One JSON object on one line, for scripts.
void print_json_report(std::FILE* console, std::string_view name, const kvx_summary& summary);
void print_json_unreadable(std::FILE* console, std::string_view name);

// A JSON string of the bytes: quotes, backslashes and control characters escaped, every other
// byte as it stands (a UTF-8 name stays readable).
std::string json_string(std::string_view bytes);

}  // namespace rondo
