#include "util/directory.hpp"

#include <windows.h>

#include <filesystem>
#include <system_error>

#include "util/path_text.hpp"
#include "util/wide_text.hpp"

namespace rondo {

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

}  // namespace

bool is_directory(const std::string& name) {
  const DWORD attributes = ::GetFileAttributesW(utf16_of<wchar_t>(name).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Every entry that is no folder is a file here: a device cannot stand in a folder, and a
// symbolic link to a file opens as that file. A folder that is a reparse point (a symbolic link
// or a junction) is not taken as a folder.
std::vector<folder_entry> folder_entries(const std::string& name) {
  std::vector<folder_entry> entries;
  WIN32_FIND_DATAW found{};
  folder_search search(utf16_of<wchar_t>(joined_path(name, "*")), found);
  if (!search.found()) {
    return entries;
  }
  do {
    const std::wstring_view own(found.cFileName);
    if (own == L"." || own == L"..") {
      continue;
    }
    const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const bool reparse = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    entries.push_back({utf8_of(own), !folder   ? folder_entry::kind::file
                                     : reparse ? folder_entry::kind::other
                                               : folder_entry::kind::folder});
  } while (search.next(found));
  return entries;
}

bool make_directories(const std::string& name) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(utf16_of<wchar_t>(name)), error);
  return is_directory(name);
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
