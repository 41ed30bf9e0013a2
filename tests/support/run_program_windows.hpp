#pragma once

// The Windows side of run_program: CreateProcessW with a pipe for each of standard output and
// standard error, the arguments quoted as the C runtime of the child splits them again.

#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "text/wide_text.hpp"

namespace rondo::test {

// Windows has no file size limit for a process; the rows that set one are skipped.
using file_size = std::uint64_t;
inline constexpr file_size no_file_size_limit = ~file_size{0};

struct program_result {
  int exit_status = -1;  // the process's exit code as it stands; -1 when it could not start
  std::string out;
  std::string err;
};

// How a run is disturbed. Windows makes none of these: the rows that ask for one skip with
// the reason (support/platform.hpp), and the harness never sees them.
struct run_conditions {
  int interrupt = 0;
  bool closed_stdout = false;
  bool unprivileged = false;
};

struct run_options {
  std::filesystem::path directory = ".";
  file_size file_size_limit = no_file_size_limit;  // never set: the rows that need it skip
  // Variables changed from the test's own environment: set to a value, or removed (none).
  std::map<std::string, std::optional<std::string>> environment = {};
  run_conditions conditions = {};
  // The arguments behind the program's name joined by spaces as they are, not quoted: for a
  // program that reads its command line itself, as cmd.exe reads what follows /c.
  bool as_typed = false;
};

// Windows compares the names of variables without regard to case.
inline std::wstring upper_name(std::wstring name) {
  for (wchar_t& c : name) {
    c = static_cast<wchar_t>(std::towupper(static_cast<std::wint_t>(c)));
  }
  return name;
}

// The test's environment with the changes made, as CreateProcessW takes it: "NAME=value" after
// "NAME=value", each ended by a null character, and one more behind the last. Windows keeps
// the entries sorted by name.
inline std::wstring environment_block(
    const std::map<std::string, std::optional<std::string>>& changes) {
  std::map<std::wstring, std::wstring> entries;
  wchar_t* const own = ::GetEnvironmentStringsW();
  for (const wchar_t* entry = own; entry != nullptr && *entry != L'\0';
       entry += std::wcslen(entry) + 1) {
    const std::wstring text = entry;
    // Entries such as "=C:=C:\\" name a drive's folder: their name starts behind the "=".
    const std::size_t equals = text.find(L'=', 1);
    entries[upper_name(text.substr(0, equals))] = text;
  }
  ::FreeEnvironmentStringsW(own);
  for (const auto& [name, value] : changes) {
    const std::wstring wide_name = utf16_of<wchar_t>(name);
    if (value) {
      entries[upper_name(wide_name)] = wide_name + L"=" + utf16_of<wchar_t>(*value);
    } else {
      entries.erase(upper_name(wide_name));
    }
  }
  std::wstring block;
  for (const auto& [name, text] : entries) {
    block += text;
    block += L'\0';
  }
  block += L'\0';
  return block;
}

// One argument for CommandLineToArgvW and the C runtime: quoted, with the backslashes before a
// quote doubled and the quote escaped.
inline std::wstring quoted_argument(const std::wstring& argument) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, L'\\');
  return out + L"\"";
}

inline std::string drain(HANDLE pipe) {
  std::string text;
  char block[4096];
  DWORD got = 0;
  while (::ReadFile(pipe, block, sizeof block, &got, nullptr) != 0 && got > 0) {
    text.append(block, got);
  }
  ::CloseHandle(pipe);
  return text;
}

inline program_result run_program(const std::string& program, const std::vector<std::string>& args,
                                  const run_options& options = {}) {
  const std::wstring application = std::filesystem::absolute(program).wstring();
  std::wstring command_line = quoted_argument(application);
  for (const std::string& arg : args) {
    const std::wstring wide = utf16_of<wchar_t>(arg);
    command_line += L" " + (options.as_typed ? wide : quoted_argument(wide));
  }
  // Only the child's ends of the pipes are inherited, and only they are handed to it, so that
  // parallel runs from several threads never keep each other's pipes open.
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE out_read = nullptr;
  HANDLE out_write = nullptr;
  HANDLE err_read = nullptr;
  HANDLE err_write = nullptr;
  if (::CreatePipe(&out_read, &out_write, &inherited, 0) == 0 ||
      ::CreatePipe(&err_read, &err_write, &inherited, 0) == 0) {
    return {};
  }
  ::SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
  HANDLE handed[] = {out_write, err_write};
  SIZE_T list_size = 0;
  ::InitializeProcThreadAttributeList(nullptr, 1, 0, &list_size);
  std::vector<unsigned char> list_memory(list_size);
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_memory.data());
  ::InitializeProcThreadAttributeList(attributes, 1, 0, &list_size);
  ::UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handed,
                              sizeof handed, nullptr, nullptr);
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = nullptr;
  startup.StartupInfo.hStdOutput = out_write;
  startup.StartupInfo.hStdError = err_write;
  startup.lpAttributeList = attributes;
  PROCESS_INFORMATION process{};
  std::wstring environment = environment_block(options.environment);
  const std::wstring directory = std::filesystem::absolute(options.directory).wstring();
  const BOOL started =
      ::CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                       EXTENDED_STARTUPINFO_PRESENT | CREATE_UNICODE_ENVIRONMENT,
                       environment.data(), directory.c_str(), &startup.StartupInfo, &process);
  ::DeleteProcThreadAttributeList(attributes);
  ::CloseHandle(out_write);
  ::CloseHandle(err_write);
  program_result result;
  std::thread err_reader([&] { result.err = drain(err_read); });
  result.out = drain(out_read);
  err_reader.join();
  if (started == 0) {
    return {};
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hProcess);
  ::CloseHandle(process.hThread);
  result.exit_status = static_cast<int>(code);
  return result;
}

}  // namespace rondo::test
