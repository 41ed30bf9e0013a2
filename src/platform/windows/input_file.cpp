#include "platform/input_file.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/windows/system_name.hpp"
#include "text/file_errors.hpp"

namespace rondo::input_file {

namespace {

HANDLE handle_of(int descriptor) {
  return reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
}

// A folder does not open as a file: it is told apart from a name that is not there by its
// attributes.
input_cause cause_of(DWORD error, const std::wstring& name) {
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return input_cause::not_regular;
  }
  return input_cause_of(error);
}

}  // namespace

std::size_t read_some(int descriptor, std::uint8_t* into, std::size_t count, bool& failed) {
  const auto wanted = static_cast<DWORD>(std::min<std::size_t>(count, DWORD{1} << 30));
  DWORD got = 0;
  if (::ReadFile(handle_of(descriptor), into, wanted, &got, nullptr) == 0) {
    failed = true;
    return 0;
  }
  return got;
}

bool seek(int descriptor, std::uint64_t offset) {
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<LONGLONG>::max())) {
    return false;
  }
  LARGE_INTEGER target{};
  target.QuadPart = static_cast<LONGLONG>(offset);
  return ::SetFilePointerEx(handle_of(descriptor), target, nullptr, FILE_BEGIN) != 0;
}

std::optional<std::uint64_t> length(int descriptor) {
  LARGE_INTEGER size{};
  if (::GetFileSizeEx(handle_of(descriptor), &size) == 0 || size.QuadPart < 0) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(size.QuadPart);
}

void close(int descriptor) {
  ::_close(descriptor);
}

// Others may go on reading, writing, renaming and removing the file, as on a POSIX system.
// A folder does not open without FILE_FLAG_BACKUP_SEMANTICS; a device such as NUL or CON, or a
// pipe, opens but is no file on a disk.
int open_regular(const std::string& name) {
  const std::wstring wide_name = system_name(name);
  const HANDLE handle = ::CreateFileW(wide_name.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    report_input_error(cause_of(::GetLastError(), wide_name), name);
  }
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    report_input_error(input_cause::not_regular, name);
  }
  const int descriptor = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_RDONLY);
  if (descriptor < 0) {
    ::CloseHandle(handle);
    report_input_error(input_cause::read_failed, name);
  }
  return descriptor;
}

}  // namespace rondo::input_file
