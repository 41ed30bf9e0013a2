#pragma once

// What both fuzz targets need around a run: a private folder (in memory where /dev/shm
// exists), a console that discards the messages, file helpers and an invariant check that
// stops the fuzzer with the broken promise.

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace rondo::fuzz {

namespace fs = std::filesystem;
using bytes = std::vector<std::uint8_t>;

inline void require(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "invariant failed: %s\n", what);
    std::abort();
  }
}

inline bytes read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return bytes(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const fs::path& path, std::span<const std::uint8_t> content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(content.data()),
            static_cast<std::streamsize>(content.size()));
  require(out.good(), "the input could be written");
}

struct workspace {
  fs::path dir;
  std::FILE* console;

  workspace() {
    const fs::path parent = fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
    std::string pattern = (parent / "rondo-fuzz-XXXXXX").string();
    require(::mkdtemp(pattern.data()) != nullptr, "a temporary folder");
    dir = pattern;
    console = std::fopen("/dev/null", "w");
    require(console != nullptr, "/dev/null opens");
  }
  ~workspace() {
    std::fclose(console);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  workspace(const workspace&) = delete;
  workspace& operator=(const workspace&) = delete;
};

}  // namespace rondo::fuzz
