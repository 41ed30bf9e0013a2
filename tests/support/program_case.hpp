#pragma once

// One run of a built program as a user makes it: the files made before it, its arguments, and
// everything it must leave behind (standard output, an empty standard error, the exit status,
// the named files and, where given, the folder's complete list of entries).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/case_table.hpp"
#include "support/run_program.hpp"
#include "support/wave_builder.hpp"

namespace rondo::test {

// What decides the encoding and the language of a run's messages, and the encoding expected. By
// default the C locale without RONDO_ENCODING and with RONDO_LANG=ja, where every program
// prints Japanese in Shift_JIS, whatever the machine's own settings.
struct message_settings {
  std::string locale = "C";                            // LC_ALL
  std::optional<std::string> variable = std::nullopt;  // RONDO_ENCODING; none: not set
  bool utf8 = false;         // out and err are UTF-8, not turned into Shift_JIS
  std::u8string err = u8"";  // standard error
  // RONDO_LANG, pinned to Japanese as every test is; none: not set, the locale's language.
  std::optional<std::string> language = "ja";
};

struct program_case {
  std::string name = {};
  std::string program = {};
  std::vector<std::pair<std::string, bytes>> files = {};  // made before the run
  std::vector<std::string> args = {};
  std::u8string out = {};  // behind RONDO's banner, for RONDO
  int status = 0;
  // Each named file's content after the run; none: the file must not exist.
  std::vector<std::pair<std::string, std::optional<bytes>>> after = {};
  std::function<void(const std::filesystem::path&)> setup = nullptr;
  file_size file_size_limit = no_file_size_limit;
  message_settings messages = {};
  // Every entry below the folder, sorted, as folder_listing gives them.
  std::optional<std::vector<std::string>> folder = std::nullopt;
  run_conditions how = {};
  // Further checks of what the run left, such as a file's mode.
  std::function<void(const std::filesystem::path&)> verify = nullptr;
};

}  // namespace rondo::test
