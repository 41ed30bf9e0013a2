#pragma once

// A console that collects what the program prints, for in-process tests.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace rondo::test {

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

}  // namespace rondo::test
