#pragma once

namespace rondo {

// A new file that no name leads to, in TMPDIR (or /tmp), open for reading and writing: it goes
// with its last descriptor, whatever ends the process. -1, with errno set, when none can be made.
int open_scratch_file() noexcept;

// Kernels without unnamed files (O_TMPFILE), and file systems that do not support them.
bool unnamed_file_refused(int error) noexcept;

}  // namespace rondo
