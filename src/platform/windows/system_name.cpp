#include "platform/windows/system_name.hpp"

#include <windows.h>

#include <array>
#include <string_view>
#include <vector>

#include "base/ascii_case.hpp"
#include "text/wide_text.hpp"

namespace rondo {

namespace {

constexpr std::wstring_view literal_prefix = L"\\\\?\\";
constexpr std::wstring_view device_prefix = L"\\\\.\\";
constexpr std::wstring_view literal_unc_prefix = L"\\\\?\\UNC\\";

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

// CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, also with an extension or trailing spaces.
bool is_device_name(std::string_view part) {
  std::string_view stem = part.substr(0, part.find('.'));
  while (!stem.empty() && stem.back() == ' ') {
    stem.remove_suffix(1);
  }
  constexpr std::array<std::string_view, 4> plain{"CON", "PRN", "AUX", "NUL"};
  for (const std::string_view device : plain) {
    if (same_letters(stem, device)) {
      return true;
    }
  }
  return stem.size() == 4 &&
         (same_letters(stem.substr(0, 3), "COM") || same_letters(stem.substr(0, 3), "LPT")) &&
         stem[3] >= '1' && stem[3] <= '9';
}

// Whether Windows' rules would read the name as other than its letters say.
bool needs_literal(const std::string& name) {
  if (name.size() >= MAX_PATH) {
    return true;
  }
  std::vector<std::string_view> parts;
  const std::string_view text(name);
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = start;
    while (end < text.size() && !is_separator(text[end])) {
      ++end;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    const bool last = i + 1 == parts.size();
    if (part.empty() || part == "." || part == ".." || part.back() == ':') {
      continue;
    }
    if (!last && (part.back() == '.' || part.back() == ' ')) {
      return true;
    }
    if (is_device_name(part) && (!last || parts.size() > 1)) {
      return true;
    }
  }
  return false;
}

// The current folder (of the drive named, for "D:"), as Windows gives it.
std::wstring full_of(const std::wstring& start) {
  const DWORD size = ::GetFullPathNameW(start.c_str(), 0, nullptr, nullptr);
  std::wstring full(size, L'\0');
  const DWORD written = ::GetFullPathNameW(start.c_str(), size, full.data(), nullptr);
  full.resize(written < size ? written : 0);
  return full;
}

// The name made whole by its letters: "." dropped, ".." taking the folder before it, every
// other part as it is.
std::wstring whole_name(const std::wstring& name) {
  std::wstring base;
  std::wstring rest = name;
  const auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  if (rest.size() >= 2 && separator(rest[0]) && separator(rest[1])) {
    base = L"\\\\";
    rest = rest.substr(2);
    // The server and the share are the root a ".." never climbs above.
    for (int part = 0; part < 2 && !rest.empty(); ++part) {
      const std::size_t end = rest.find_first_of(L"\\/");
      base += rest.substr(0, end) + L"\\";
      rest = end == std::wstring::npos ? std::wstring() : rest.substr(end + 1);
    }
  } else if (rest.size() >= 2 && rest[1] == L':') {
    const bool rooted = rest.size() >= 3 && separator(rest[2]);
    base = rooted ? rest.substr(0, 2) + L"\\" : full_of(rest.substr(0, 2));
    rest = rest.substr(rooted ? 3 : 2);
  } else if (!rest.empty() && separator(rest[0])) {
    base = full_of(L"\\");
    rest = rest.substr(1);
  } else {
    base = full_of(L".");
  }
  base = literal_name(base);
  if (!base.ends_with(L'\\')) {
    base += L'\\';
  }
  const std::size_t root = base.size();
  std::wstring whole = base;
  for (std::size_t start = 0; start <= rest.size();) {
    const std::size_t end = std::min(rest.find_first_of(L"\\/", start), rest.size());
    const std::wstring part = rest.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == L".") {
      continue;
    }
    if (part == L"..") {
      if (whole.size() > root) {
        whole.resize(whole.find_last_of(L'\\', whole.size() - 2) + 1);
      }
      continue;
    }
    whole += part + L"\\";
  }
  if (whole.size() > root) {
    whole.pop_back();
  }
  return whole;
}

}  // namespace

std::wstring system_name(const std::string& name) {
  std::wstring wide = utf16_of<wchar_t>(name);
  if (wide.starts_with(literal_prefix) || wide.starts_with(device_prefix) || !needs_literal(name)) {
    return wide;
  }
  return whole_name(wide);
}

input_cause input_cause_of(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
      return input_cause::missing;
    case ERROR_ACCESS_DENIED:
      return input_cause::permission;
    case ERROR_TOO_MANY_OPEN_FILES:
      return input_cause::out_of_descriptors;
    default:
      return input_cause::read_failed;
  }
}

std::wstring literal_name(const std::wstring& full) {
  if (full.starts_with(literal_prefix) || full.starts_with(device_prefix)) {
    return full;
  }
  if (full.starts_with(L"\\\\")) {
    return std::wstring(literal_unc_prefix) + full.substr(2);
  }
  return std::wstring(literal_prefix) + full;
}

}  // namespace rondo
