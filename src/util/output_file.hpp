#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "util/file_identity.hpp"

namespace rondo {

// An output file being written. Every write and the close are checked; a file that is not closed
// successfully is removed again when this object goes away, so that a failed run leaves no
// incomplete output behind.
class output_file {
 public:
  enum class existing { replace, keep };

  // Creates the named file. An existing file is truncated, or, with existing::keep, refused
  // untouched. Refuses, before changing anything, a name that denotes the input file itself.
  output_file(std::string name, const std::optional<file_identity>& input,
              existing policy = existing::replace);
  // Collects the bytes in memory instead.
  explicit output_file(std::vector<std::uint8_t>& memory);
  ~output_file();
  output_file(const output_file&) = delete;
  output_file& operator=(const output_file&) = delete;

  // Tells the file system how large the file will grow. Only a hint: the file's size is not
  // changed, and a failure (no space, a size limit, no support) is left for write to report.
  void reserve(std::uint64_t size) noexcept;
  void write(std::span<const std::uint8_t> bytes);
  void close();

 private:
  void discard() noexcept;

  std::string name_;
  int descriptor_ = -1;
  std::optional<file_identity> identity_;  // set when the file is a regular file
  std::vector<std::uint8_t>* memory_ = nullptr;
  bool finished_ = false;
};

}  // namespace rondo
