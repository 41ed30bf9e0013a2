#pragma once

// The failures every program words alike: a file that cannot be found, opened or written, an
// input that cannot be read, and an input that ends inside what it declared.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/failure.hpp"

namespace rondo {

// Failures about a named file, with the texts that every program prints for them.
enum class file_error : std::uint8_t {
  input_not_found,
  output_not_opened,
  output_not_written,
  output_exists,  // only for an output that must not replace a file
};

// "ファイル[" name "]が見つかりません。" and the other texts about a file.
std::string file_error_text(file_error kind, std::string_view file_name);

[[noreturn]] void report_file_error(file_error kind, std::string_view file_name);
[[noreturn]] void report_input_error(input_cause cause, std::string_view file_name);
// The input ended inside something it declared: "エラーです", status 11.
[[noreturn]] void report_premature_end();
}  // namespace rondo
