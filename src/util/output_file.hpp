#pragma once

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "util/file_identity.hpp"
#include "util/temporary_kind.hpp"
#ifndef _WIN32
#include "util/aside_file.hpp"
#include "util/pending_files.hpp"
#endif

namespace rondo {

// An output file being written. A regular file is written aside, in the folder of the final
// name, and put in place only when every write and the close have succeeded, so that a failed
// or interrupted run leaves an earlier output as it was and nothing else. Two cases are written
// in place: an output that is no regular file (a device, a FIFO), and an existing file in a
// folder where no new file may be made; a failure there empties that file. On Windows every
// output is written aside, and a name that is no file on a disk is refused.
class output_file {
 public:
  enum class existing { replace, keep };

  // Prepares the named output, following a symbolic link to its target. An existing file is
  // replaced when the output is complete, or, with existing::keep, refused untouched (also when
  // the name is taken while the output is written). Refuses, before changing anything, a name
  // that denotes the input file itself.
  output_file(std::string name, const std::optional<file_identity>& input,
              existing policy = existing::replace,
              temporary_kind temporary = temporary_kind::unnamed);
  // Collects the bytes in memory instead.
  explicit output_file(std::vector<std::uint8_t>& memory);
  ~output_file();
  output_file(const output_file&) = delete;
  output_file& operator=(const output_file&) = delete;

  // Tells the file system how large the file will grow. Only a hint: the file's size is not
  // changed, and a failure (no space, a size limit, no support) is left for write to report.
  void reserve(std::uint64_t size) noexcept;
  void write(std::span<const std::uint8_t> bytes);
  // Finishes the output and puts it in place.
  void close();

 private:
#ifndef _WIN32
  bool begin_aside(std::string target, temporary_kind temporary);
  void write_in_place(int descriptor, const struct stat& status);
#endif
  void discard() noexcept;

  std::string name_;
  existing policy_ = existing::replace;
  int descriptor_ = -1;
#ifdef _WIN32
  // Windows has no unnamed temporary file: the output is written under this name beside its
  // own and moved onto it when it is closed.
  std::string aside_name_;
#else
  bool regular_ = false;
  std::unique_ptr<aside_file> aside_;
  // Only for a regular file written in place: emptied by a signal.
  std::unique_ptr<pending_file> in_place_;
#endif
  std::vector<std::uint8_t>* memory_ = nullptr;
  bool finished_ = false;
};

}  // namespace rondo
