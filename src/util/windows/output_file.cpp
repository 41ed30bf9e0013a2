#include "util/output_file.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <list>
#include <utility>

#include "util/failure.hpp"
#include "util/wide_text.hpp"
#include "util/windows/interrupt.hpp"

namespace rondo {

namespace {

// The temporary files that this process is writing. An interrupt removes them; the lock keeps
// it from doing so half-way through a move, so that an output is either complete or absent.
SRWLOCK aside_lock = SRWLOCK_INIT;
std::list<std::wstring> aside_files;

class aside_guard {
 public:
  aside_guard() { ::AcquireSRWLockExclusive(&aside_lock); }
  ~aside_guard() { ::ReleaseSRWLockExclusive(&aside_lock); }
  aside_guard(const aside_guard&) = delete;
  aside_guard& operator=(const aside_guard&) = delete;
};

void forget_aside(const std::wstring& name) {
  aside_files.remove(name);
}

HANDLE handle_of(int descriptor) {
  return reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
}

// The folder part of a name, with its separator: "set\\piano.kvx" gives "set\\".
std::string_view folder_prefix_of(std::string_view name) {
  const std::size_t separator = name.find_last_of("\\/:");
  return separator == std::string_view::npos ? std::string_view{} : name.substr(0, separator + 1);
}

// What is there under the output's name must not be the input, a folder or a device, and
// nothing may hold it open in a way that stops it from being replaced: the DELETE access that
// replacing needs is asked for here, before anything is written.
void check_existing(const std::wstring& name, const std::string& utf8_name,
                    const std::optional<file_identity>& input) {
  const HANDLE handle = ::CreateFileW(name.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    report_file_error(file_error::output_not_opened, utf8_name);
  }
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = ::GetFileInformationByHandle(handle, &information) != 0;
  const bool on_disk = ::GetFileType(handle) == FILE_TYPE_DISK;
  ::CloseHandle(handle);
  const file_identity found{
      information.dwVolumeSerialNumber,
      (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
  if (!known || !on_disk || (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
      (input && found == *input)) {
    report_file_error(file_error::output_not_opened, utf8_name);
  }
}

}  // namespace

[[noreturn]] void end_interrupted() noexcept {
  ::AcquireSRWLockExclusive(&aside_lock);
  for (const std::wstring& name : aside_files) {
    ::DeleteFileW(name.c_str());
  }
  ::ExitProcess(static_cast<UINT>(interrupted_status));
}

output_file::output_file(std::string name, const std::optional<file_identity>& input,
                         existing policy, temporary_kind temporary)
    : name_(std::move(name)), policy_(policy) {
  static_cast<void>(temporary);
  const std::wstring wide_name = utf16_of<wchar_t>(name_);
  if (::GetFileAttributesW(wide_name.c_str()) != INVALID_FILE_ATTRIBUTES) {
    if (policy == existing::keep) {
      report_file_error(file_error::output_exists, name_);
    }
    check_existing(wide_name, name_, input);
  }
  // Hidden, in the output's own folder so that the move is a rename on one volume, and named
  // after the output and this process, so that parallel runs in one folder never meet.
  const std::string stem = std::string(folder_prefix_of(name_)) + "." +
                           name_.substr(folder_prefix_of(name_).size()) + "." +
                           std::to_string(::GetCurrentProcessId()) + "-";
  static unsigned serial = 0;
  aside_guard guard;
  for (;;) {
    std::string aside = stem + std::to_string(serial++) + ".tmp";
    std::wstring wide_aside = utf16_of<wchar_t>(aside);
    const HANDLE handle = ::CreateFileW(wide_aside.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      if (::GetLastError() == ERROR_FILE_EXISTS) {
        continue;
      }
      report_file_error(file_error::output_not_opened, name_);
    }
    const int descriptor =
        ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (descriptor < 0) {
      ::CloseHandle(handle);
      ::DeleteFileW(wide_aside.c_str());
      report_file_error(file_error::output_not_opened, name_);
    }
    descriptor_ = descriptor;
    aside_name_ = std::move(aside);
    aside_files.push_back(std::move(wide_aside));
    return;
  }
}

output_file::output_file(std::vector<std::uint8_t>& memory) : memory_(&memory) {}

output_file::~output_file() {
  if (!finished_) {
    discard();
  }
}

// Optional on Windows, and left out: NTFS extends a file quickly enough as it grows.
void output_file::reserve(std::uint64_t size) noexcept {
  static_cast<void>(size);
}

void output_file::write(std::span<const std::uint8_t> bytes) {
  if (memory_ != nullptr) {
    memory_->insert(memory_->end(), bytes.begin(), bytes.end());
    return;
  }
  while (!bytes.empty()) {
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), DWORD{1} << 30));
    DWORD written = 0;
    if (::WriteFile(handle_of(descriptor_), bytes.data(), wanted, &written, nullptr) == 0 ||
        written == 0) {
      report_file_error(file_error::output_not_written, name_);
    }
    bytes = bytes.subspan(written);
  }
}

// The finished file takes the output's name in one step: a reader sees the earlier file or the
// new one, never a part. Under the default name of kvx2wav the move fails when that name has
// come into being meanwhile.
void output_file::close() {
  if (descriptor_ >= 0) {
    const std::wstring aside = utf16_of<wchar_t>(aside_name_);
    aside_guard guard;
    const bool closed = ::_close(std::exchange(descriptor_, -1)) == 0;
    const DWORD flags = policy_ == existing::replace ? MOVEFILE_REPLACE_EXISTING : 0;
    if (!closed || ::MoveFileExW(aside.c_str(), utf16_of<wchar_t>(name_).c_str(), flags) == 0) {
      const DWORD error = closed ? ::GetLastError() : ERROR_WRITE_FAULT;
      ::DeleteFileW(aside.c_str());
      forget_aside(aside);
      const bool taken = policy_ == existing::keep &&
                         (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS);
      report_file_error(taken ? file_error::output_exists : file_error::output_not_written, name_);
    }
    forget_aside(aside);
  }
  finished_ = true;
}

// Only the temporary file goes: the output's name was never touched.
void output_file::discard() noexcept {
  if (descriptor_ >= 0) {
    const std::wstring aside = utf16_of<wchar_t>(aside_name_);
    aside_guard guard;
    ::_close(std::exchange(descriptor_, -1));
    ::DeleteFileW(aside.c_str());
    forget_aside(aside);
  }
}

}  // namespace rondo
