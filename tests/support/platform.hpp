#pragma once

// What a test makes that one system has and the other has not. Where this build cannot make a
// thing, the helper skips the running test with the reason; a harness that called it through
// a set-up function then sees IsSkipped().

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "support/file_bytes.hpp"
#include "support/run_program.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <vector>
#else
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#endif

namespace rondo::test {

#ifdef _WIN32
inline constexpr bool on_windows = true;
#else
inline constexpr bool on_windows = false;
#endif

// Why this build cannot make a case; empty where it can.
struct missing {
#ifdef _WIN32
  static constexpr std::string_view fifos = "Windows has no FIFOs in the file system";
  static constexpr std::string_view symlinks =
      "wine 8 makes no symbolic links or junctions (CreateSymbolicLinkW is a stub)";
  static constexpr std::string_view devices = "Windows has no /dev/zero or /dev/full";
  static constexpr std::string_view file_size_limit =
      "Windows has no file size limit for a process (RLIMIT_FSIZE, SIGXFSZ)";
  static constexpr std::string_view share_modes = "";
  static constexpr std::string_view backslash_is_a_name = "";
  static constexpr std::string_view bytes_as_names =
      "Windows names are Unicode: a name shows in code page 932, not as its bytes";
  static constexpr std::string_view code_page_932_names = "";
  static constexpr std::string_view signals =
      "Windows has no signals to send a running program (wine delivers no Ctrl-C to one)";
  static constexpr std::string_view closed_stdout =
      "Windows has no SIGPIPE: a pipe whose reader is gone is not a case of its own there";
  static constexpr std::string_view unprivileged =
      "Windows has no user nobody for the tests to run a program as";
  static constexpr std::string_view failing_reads =
      "Windows has no /proc/self/mem, a file that opens but whose read fails";
  static constexpr std::string_view read_permission =
      "Windows permission bits deny no reading: std::filesystem sets only the read-only attribute";
  static constexpr std::string_view locale_codesets =
      "Windows has no locale codeset: the companions follow the console's output code page";
  static constexpr std::string_view control_character_names =
      "Windows names hold no control characters";
#else
  static constexpr std::string_view fifos = "";
  static constexpr std::string_view symlinks = "";
  static constexpr std::string_view devices = "";
  static constexpr std::string_view file_size_limit = "";
  static constexpr std::string_view share_modes =
      "POSIX systems have no share modes: a file open elsewhere never stops a writer";
  static constexpr std::string_view backslash_is_a_name =
      "on POSIX systems a backslash is part of a file name, not a folder separator";
  static constexpr std::string_view bytes_as_names = "";
  static constexpr std::string_view code_page_932_names =
      "POSIX systems show a name's own bytes; code page 932 is the Windows rule";
  static constexpr std::string_view signals = "";
  static constexpr std::string_view closed_stdout = "";
  static constexpr std::string_view unprivileged = "";
  static constexpr std::string_view failing_reads = "";
  static constexpr std::string_view read_permission = "";
  static constexpr std::string_view locale_codesets = "";
  static constexpr std::string_view control_character_names = "";
#endif
};

// Why this build cannot disturb a run as asked; empty where it can.
inline std::string_view unmade_conditions(const run_conditions& how) {
  if (how.interrupt != 0 && !missing::signals.empty()) {
    return missing::signals;
  }
  if (how.closed_stdout && !missing::closed_stdout.empty()) {
    return missing::closed_stdout;
  }
  if (how.unprivileged && !missing::unprivileged.empty()) {
    return missing::unprivileged;
  }
  return {};
}

// Skips the test body it stands in when the build lacks the thing.
#define RONDO_SKIP_WHERE_MISSING(reason) \
  do {                                   \
    if (!(reason).empty()) {             \
      GTEST_SKIP() << (reason);          \
    }                                    \
  } while (false)

// For a set-up function: skips the test, whose harness checks IsSkipped() behind it.
inline void need(std::string_view reason) {
  if (!reason.empty()) {
    GTEST_SKIP() << reason;
  }
}

inline void make_symlink(const std::filesystem::path& target, const std::filesystem::path& link) {
  need(missing::symlinks);
#ifndef _WIN32
  std::filesystem::create_symlink(target, link);
#else
  static_cast<void>(target);
  static_cast<void>(link);
#endif
}

inline void make_fifo(const std::filesystem::path& path) {
  need(missing::fifos);
#ifndef _WIN32
  ::mkfifo(path.c_str(), 0600);
#else
  static_cast<void>(path);
#endif
}

// A socket bound to the name, left in the folder as a server leaves it. Systems without FIFOs in
// the file system have no sockets there either.
inline void make_socket(const std::filesystem::path& path) {
  need(missing::fifos);
#ifndef _WIN32
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = path.string();
  ASSERT_LT(name.size(), sizeof address.sun_path) << name;
  std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
  const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(server, 0);
  EXPECT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(server);
#else
  static_cast<void>(path);
#endif
}

// A file made by its name letter for letter: on Windows through the "\\?\" form, since
// Windows' own rules drop a trailing dot or space of a folder and take "con" for the console,
// where a folder listing shows such names as they are.
inline void write_literally(const std::filesystem::path& dir,
                            const std::vector<std::string>& folders, const std::string& file,
                            const bytes& content) {
#ifdef _WIN32
  std::wstring name = L"\\\\?\\" + std::filesystem::absolute(dir).make_preferred().wstring();
  for (const std::string& folder : folders) {
    name += L"\\" + std::filesystem::path(folder).wstring();
    ::CreateDirectoryW(name.c_str(), nullptr);
  }
  name += L"\\" + std::filesystem::path(file).wstring();
  const HANDLE handle =
      ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  EXPECT_NE(
      ::WriteFile(handle, content.data(), static_cast<DWORD>(content.size()), &written, nullptr),
      0);
  ::CloseHandle(handle);
#else
  std::filesystem::path name = dir;
  for (const std::string& folder : folders) {
    name /= folder;
  }
  std::filesystem::create_directories(name);
  write_bytes(name / file, content);
#endif
}

// A link to /dev/zero or /dev/full under the given name.
inline void link_device(const std::string& device, const std::filesystem::path& link) {
  if (!missing::devices.empty()) {
    need(missing::devices);
    return;
  }
  make_symlink(device, link);
}

// A read-only descriptor of the file, as the program's own input layer takes it.
inline int open_for_reading(const std::filesystem::path& path) {
#ifdef _WIN32
  return ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY);
#else
  return ::open(path.c_str(), O_RDONLY);
#endif
}

inline void close_descriptor(int descriptor) {
#ifdef _WIN32
  ::_close(descriptor);
#else
  ::close(descriptor);
#endif
}

// The file stays open, and others may read it but not write, rename or remove it, until
// release_held_files(). Windows only: there a share mode locks a file against other programs.
#ifdef _WIN32
inline std::vector<HANDLE>& held_files() {
  static std::vector<HANDLE> handles;
  return handles;
}
#endif

inline void hold_denying_writes(const std::filesystem::path& path) {
  need(missing::share_modes);
#ifdef _WIN32
  const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE) << path;
  held_files().push_back(handle);
#else
  static_cast<void>(path);
#endif
}

inline void release_held_files() {
#ifdef _WIN32
  for (const HANDLE handle : held_files()) {
    ::CloseHandle(handle);
  }
  held_files().clear();
#endif
}

// A name written in the source as UTF-8 text, as the programs take it.
inline std::string utf8(std::u8string_view text) {
  return std::string(text.begin(), text.end());
}

// What a program's console line ends become: Windows writes "\r\n" for a message's "\n".
inline std::string console_text(std::string_view text) {
#ifdef _WIN32
  std::string out;
  for (const char c : text) {
    if (c == '\n') {
      out += '\r';
    }
    out += c;
  }
  return out;
#else
  return std::string(text);
#endif
}

// What console_text undoes: each "\r\n" that Windows writes for a message's "\n" read as "\n".
inline std::string lines_of_console(std::string text) {
#ifdef _WIN32
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      out += text[i];
    }
  }
  return out;
#else
  return text;
#endif
}

}  // namespace rondo::test
