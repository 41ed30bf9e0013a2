#include "platform/output_file.hpp"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <utility>

#include "platform/path_text.hpp"
#include "platform/pending_files.hpp"
#include "platform/placed_outputs.hpp"
#include "platform/windows/file_identity.hpp"
#include "platform/windows/handle_io.hpp"
#include "platform/windows/system_name.hpp"
#include "text/file_errors.hpp"
#include "text/wide_text.hpp"

namespace rondo {

namespace {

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
  if (!known || !on_disk || (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
      (input && identity_of(information) == *input)) {
    report_file_error(file_error::output_not_opened, utf8_name);
  }
}

// Windows has no unnamed temporary file: the output is written under a hidden name beside its
// own, through its handle (never a C runtime descriptor, which could be one of the standard
// numbers), and moved onto its own name when it is closed.
class aside_output final : public byte_sink {
 public:
  aside_output(std::string name, std::wstring aside, output_file::existing policy,
               const output_claim* claim)
      : name_(std::move(name)), aside_(std::move(aside)), policy_(policy), claim_(claim) {}
  ~aside_output() override;
  aside_output(const aside_output&) = delete;
  aside_output& operator=(const aside_output&) = delete;

  enum class creation { created, name_in_use, failed };
  creation create() noexcept;
  void write(std::span<const std::uint8_t> bytes) override { write_at(size_, bytes); }
  void write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
  // Optional on Windows, and left out: NTFS extends a file quickly enough as it grows.
  void reserve(std::uint64_t size) noexcept override { static_cast<void>(size); }
  void close() override;

 private:
  std::string name_;
  std::wstring aside_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  output_file::existing policy_;
  const output_claim* claim_;
  pending_file pending_;
  std::uint64_t size_ = 0;
  bool finished_ = false;
};

// Recorded for an interrupt before the file is made, so that no moment passes with the file
// there and not recorded.
aside_output::creation aside_output::create() noexcept {
  if (!pending_.on_interrupt([aside = aside_] { ::DeleteFileW(aside.c_str()); })) {
    return creation::failed;
  }
  handle_ = ::CreateFileW(aside_.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, FILE_SHARE_DELETE,
                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (handle_ != INVALID_HANDLE_VALUE) {
    return creation::created;
  }
  const DWORD error = ::GetLastError();
  pending_.forget();
  return error == ERROR_FILE_EXISTS ? creation::name_in_use : creation::failed;
}

// Only the temporary file goes: the output's name was never touched.
aside_output::~aside_output() {
  if (!finished_ && handle_ != INVALID_HANDLE_VALUE) {
    pending_.settle([this] {
      ::CloseHandle(handle_);
      ::DeleteFileW(aside_.c_str());
    });
  }
}

void aside_output::write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) {
    return;
  }
  if (!write_all_at(handle_, offset, bytes)) {
    report_file_error(file_error::output_not_written, name_);
  }
  size_ = std::max(size_, offset + bytes.size());
}

// The finished file takes the output's name in one step: a reader sees the earlier file or the
// new one, never a part. Under the default name of kvx2wav the move fails when that name has
// come into being meanwhile. An interrupt finds the file either hidden or in place. The file
// keeps its identity when it is moved.
void aside_output::close() {
  const std::wstring wide_name = system_name(name_);
  BY_HANDLE_FILE_INFORMATION information{};
  const std::optional<file_identity> made = ::GetFileInformationByHandle(handle_, &information) != 0
                                                ? std::optional(identity_of(information))
                                                : std::nullopt;
  output_placing placing(claim_, name_);
  finished_ = true;
  const DWORD error = pending_.settle([&]() -> DWORD {
    const bool closed = ::CloseHandle(handle_) != 0;
    const DWORD flags = policy_ == output_file::existing::replace ? MOVEFILE_REPLACE_EXISTING : 0;
    if (closed && ::MoveFileExW(aside_.c_str(), wide_name.c_str(), flags) != 0) {
      return ERROR_SUCCESS;
    }
    const DWORD failed = closed ? ::GetLastError() : ERROR_WRITE_FAULT;
    ::DeleteFileW(aside_.c_str());
    return failed;
  });
  if (error == ERROR_SUCCESS) {
    placing.placed(made);
  } else {
    const bool taken = policy_ == output_file::existing::keep &&
                       (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS);
    report_file_error(taken ? file_error::output_exists : file_error::output_not_written, name_);
  }
}

unsigned next_serial() {
  static std::atomic<unsigned> serial{0};
  return serial++;
}

}  // namespace

// Windows compares names without case, by the invariant upper case of each UTF-16 unit, as NTFS
// does by its own table; a path drops the dots and spaces at the end of its last part unless it
// is a relative part ("." or ".."). "." and ".." are taken out of the path first, so that "a.kvx"
// and ".\\a.kvx" are one name.
std::string output_name_key(std::string_view name) {
  std::wstring wide = std::filesystem::path(utf16_of<wchar_t>(name)).lexically_normal().wstring();
  std::ranges::replace(wide, L'/', L'\\');
  const std::size_t last_part = wide.find_last_of(L'\\') + 1;
  const std::size_t kept = wide.find_last_not_of(L". ");
  if (kept != std::wstring::npos && kept >= last_part) {
    wide.erase(kept + 1);
  }
  if (!wide.empty()) {
    const int length = static_cast<int>(wide.size());
    std::wstring upper(wide.size(), L'\0');
    if (::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.data(), length, upper.data(),
                        length, nullptr, nullptr, 0) == length) {
      wide = std::move(upper);
    }
  }
  return utf8_of(std::wstring_view(wide));
}

std::unique_ptr<byte_sink> open_output(std::string name, const std::optional<file_identity>& input,
                                       output_file::existing policy, temporary_kind temporary,
                                       const output_claim* claim) {
  static_cast<void>(temporary);
  // Only spares the work: what refuses the output is the check as it is moved into place.
  { const output_placing early(claim, name); }
  const std::wstring wide_name = system_name(name);
  if (::GetFileAttributesW(wide_name.c_str()) != INVALID_FILE_ATTRIBUTES) {
    if (policy == output_file::existing::keep) {
      report_file_error(file_error::output_exists, name);
    }
    check_existing(wide_name, name, input);
  }
  // Hidden, in the output's own folder so that the move is a rename on one volume, and named
  // after the output and this process, so that parallel runs in one folder never meet.
  const std::string stem = std::string(folder_prefix_of(name)) + "." +
                           name.substr(folder_prefix_of(name).size()) + "." +
                           std::to_string(::GetCurrentProcessId()) + "-";
  for (;;) {
    auto output = std::make_unique<aside_output>(
        name, system_name(stem + std::to_string(next_serial()) + ".tmp"), policy, claim);
    switch (output->create()) {
      case aside_output::creation::created:
        return output;
      case aside_output::creation::name_in_use:
        continue;
      case aside_output::creation::failed:
        report_file_error(file_error::output_not_opened, name);
    }
  }
}

}  // namespace rondo
