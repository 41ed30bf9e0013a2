#include "platform/directory.hpp"

#include <windows.h>

#include <utility>
#include <vector>

#include "platform/path_text.hpp"
#include "platform/windows/file_identity.hpp"
#include "platform/windows/system_name.hpp"
#include "text/wide_text.hpp"

namespace rondo {

// A folder is held by its whole name in the form Windows takes letter for letter, so that the
// names found in it open as they were found, at any depth.
struct open_folder::state {
  std::wstring name;
};

namespace {

// A handle of FindFirstFileExW, closed however the listing ends.
class folder_search {
 public:
  folder_search(const std::wstring& pattern, WIN32_FIND_DATAW& found)
      : handle_(::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH)) {}
  ~folder_search() {
    if (handle_ != INVALID_HANDLE_VALUE) {
      ::FindClose(handle_);
    }
  }
  folder_search(const folder_search&) = delete;
  folder_search& operator=(const folder_search&) = delete;

  bool found() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool next(WIN32_FIND_DATAW& found) { return ::FindNextFileW(handle_, &found) != 0; }

 private:
  HANDLE handle_;
};

bool ends_in_separator(const std::string& name) {
  return !name.empty() && folder_separators.find(name.back()) != std::string_view::npos;
}

// The folder of a whole literal name, where it is one (and no link to one).
std::unique_ptr<open_folder::state> folder_state(std::wstring name, input_cause& cause) {
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    cause = input_cause_of(::GetLastError());
    return nullptr;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    cause = input_cause::missing;
    return nullptr;
  }
  return std::make_unique<open_folder::state>(std::move(name));
}

// Every entry that is no folder is a file here: a device cannot stand in a folder, and a
// symbolic link to a file opens as that file, unless it leads nowhere. A folder that is a
// reparse point (a symbolic link or a junction) is not taken as a folder.
folder_entry::kind kind_of(const std::wstring& folder, const WIN32_FIND_DATAW& found) {
  const bool is_folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const bool reparse = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  if (is_folder) {
    return reparse ? folder_entry::kind::folder_link : folder_entry::kind::folder;
  }
  if (reparse) {
    const std::wstring whole = folder + L"\\" + found.cFileName;
    if (::GetFileAttributesW(whole.c_str()) == INVALID_FILE_ATTRIBUTES) {
      return folder_entry::kind::dangling;
    }
  }
  return folder_entry::kind::file;
}

}  // namespace

open_folder::open_folder(std::unique_ptr<state> held) : state_(std::move(held)) {}

open_folder::~open_folder() = default;

std::unique_ptr<open_folder> open_folder::open(const std::string& name, input_cause& cause) {
  // The name as a user typed it, by Windows' rules; what is found inside it, letter for letter.
  const std::wstring typed = system_name(name);
  const DWORD size = ::GetFullPathNameW(typed.c_str(), 0, nullptr, nullptr);
  std::wstring full(size, L'\0');
  const DWORD written = ::GetFullPathNameW(typed.c_str(), size, full.data(), nullptr);
  if (size == 0 || written >= size) {
    cause = input_cause_of(::GetLastError());
    return nullptr;
  }
  full.resize(written);
  while (full.size() > 3 && full.back() == L'\\') {
    full.pop_back();
  }
  std::unique_ptr<state> held = folder_state(literal_name(full), cause);
  if (!held) {
    return nullptr;
  }
  return std::unique_ptr<open_folder>(new open_folder(std::move(held)));
}

std::unique_ptr<open_folder> open_folder::open_inside(const std::string& own,
                                                      input_cause& cause) const {
  std::wstring name = state_->name;
  if (!name.ends_with(L'\\')) {
    name += L'\\';
  }
  std::unique_ptr<state> held = folder_state(name + utf16_of<wchar_t>(own), cause);
  if (!held) {
    return nullptr;
  }
  return std::unique_ptr<open_folder>(new open_folder(std::move(held)));
}

std::optional<file_identity> open_folder::identity() const {
  return identify_system_name(state_->name);
}

bool open_folder::read(std::vector<folder_entry>& entries, input_cause& cause) const {
  const std::wstring& folder = state_->name;
  WIN32_FIND_DATAW found{};
  folder_search search(folder + (folder.ends_with(L'\\') ? L"*" : L"\\*"), found);
  if (!search.found()) {
    const DWORD error = ::GetLastError();
    // Only a drive's root has neither "." nor "..": it is empty.
    if (error == ERROR_FILE_NOT_FOUND) {
      return true;
    }
    cause = input_cause_of(error);
    return false;
  }
  do {
    const std::wstring_view own(found.cFileName);
    if (own == L"." || own == L"..") {
      continue;
    }
    entries.push_back({utf8_of(own), kind_of(folder, found)});
  } while (search.next(found));
  if (const DWORD error = ::GetLastError(); error != ERROR_NO_MORE_FILES) {
    cause = input_cause_of(error);
    return false;
  }
  return true;
}

bool is_directory(const std::string& name) {
  const DWORD attributes = ::GetFileAttributesW(system_name(name).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// One folder at a time by the names the other calls take, since the C library's folder calls
// (and std::filesystem's through them) apply Windows' rules to a folder named "sub.".
bool make_directories(const std::string& name) {
  std::vector<std::string> missing;
  for (std::string at = name; !at.empty() && !is_directory(joined_path(at, ""));) {
    missing.push_back(at);
    std::string above = folder_of(at);
    if (above.size() >= at.size()) {
      break;
    }
    at = std::move(above);
  }
  // Behind a separator, a folder "sub." is no last part of a name, which Windows' rules would
  // read as "sub".
  for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
    ::CreateDirectoryW(system_name(joined_path(*folder, "")).c_str(), nullptr);
  }
  return is_directory(joined_path(name, ""));
}

// Joined with a backslash, as Windows shows a name; a folder ending in either separator or
// naming a drive ("D:") takes the name as it is.
std::string joined_path(const std::string& directory, const std::string& name) {
  if (directory.empty() || ends_in_separator(directory)) {
    return directory + name;
  }
  return directory + "\\" + name;
}

}  // namespace rondo
