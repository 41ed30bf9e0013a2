#pragma once

// A whole file read into bytes, or written from them, by its path.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "support/wave_builder.hpp"

namespace rondo::test {

// What the file holds; nothing when it cannot be read.
inline bytes read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_bytes(const std::filesystem::path& path, const bytes& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(content.data()),
            static_cast<std::streamsize>(content.size()));
  if (!out.good()) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace rondo::test
