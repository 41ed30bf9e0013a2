#pragma once

// The Windows side of run_program: CreateProcessW with a pipe for each of standard output and
// standard error, the arguments quoted as the C runtime of the child splits them again.

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "util/wide_text.hpp"

namespace rondo::test {

// Windows has no file size limit for a process; the rows that set one are skipped.
using file_size = std::uint64_t;
inline constexpr file_size no_file_size_limit = ~file_size{0};

struct program_result {
  int exit_status = -1;  // the process's exit code as it stands; -1 when it could not start
  std::string out;
  std::string err;
};

struct run_options {
  std::filesystem::path directory = ".";
  file_size file_size_limit = no_file_size_limit;  // never set: the rows that need it skip
};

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
    command_line += L" " + quoted_argument(utf16_of<wchar_t>(arg));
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
  const std::wstring directory = std::filesystem::absolute(options.directory).wstring();
  const BOOL started = ::CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr,
                                        TRUE, EXTENDED_STARTUPINFO_PRESENT, nullptr,
                                        directory.c_str(), &startup.StartupInfo, &process);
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
