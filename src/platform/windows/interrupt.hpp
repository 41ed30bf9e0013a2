#pragma once

namespace rondo {

// What Ctrl-C or Ctrl-Break does to a Windows program: the temporary files of the outputs being
// written are removed, and the process ends as an interrupted console program does, with
// status 0xC000013A (STATUS_CONTROL_C_EXIT).
[[noreturn]] void end_interrupted() noexcept;

inline constexpr unsigned long interrupted_status = 0xC000013A;

}  // namespace rondo
