#pragma once

// A console that collects what the program prints, for in-process tests.

#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <atomic>
#include <filesystem>

#include <windows.h>
#endif

namespace rondo::test {

#ifdef _WIN32

// Windows has no memory stream: a temporary file in binary mode, which goes away when closed.
class memory_console {
 public:
  memory_console() {
    static std::atomic<unsigned> serial{0};
    const std::wstring name =
        std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(serial++) + L".console";
    stream_ = ::_wfopen((std::filesystem::temp_directory_path() / name).c_str(), L"w+bD");
  }
  ~memory_console() { std::fclose(stream_); }
  memory_console(const memory_console&) = delete;
  memory_console& operator=(const memory_console&) = delete;

  std::FILE* stream() const { return stream_; }
  // Read back through the stream itself: the file is open for deletion and no one else's.
  std::string text() {
    std::fflush(stream_);
    std::string out;
    std::rewind(stream_);
    char block[4096];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, stream_)) > 0) {
      out.append(block, got);
    }
    std::fseek(stream_, 0, SEEK_END);
    return out;
  }

 private:
  std::FILE* stream_ = nullptr;
};

#else

class memory_console {
 public:
  memory_console() : stream_(::open_memstream(&data_, &size_)) {}
  ~memory_console() {
    std::fclose(stream_);
    std::free(data_);
  }
  memory_console(const memory_console&) = delete;
  memory_console& operator=(const memory_console&) = delete;

  std::FILE* stream() const { return stream_; }
  std::string text() {
    std::fflush(stream_);
    return std::string(data_, size_);
  }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* stream_;
};

#endif

}  // namespace rondo::test
