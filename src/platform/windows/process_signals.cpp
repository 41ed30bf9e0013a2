#include "platform/process_signals.hpp"

#include <windows.h>

#include "platform/pending_files.hpp"
#include "platform/windows/interrupt.hpp"

namespace rondo {

namespace {

// Runs in a thread of its own that the console starts; the other events (closing the console,
// logging off) end the process as the system does.
BOOL WINAPI on_console_event(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
    return FALSE;
  }
  end_interrupted();
}

}  // namespace

[[noreturn]] void end_interrupted() noexcept {
  clean_up_pending_files();
  ::ExitProcess(static_cast<UINT>(interrupted_status));
}

// Windows has no SIGPIPE or SIGXFSZ: a failed write is already reported by its call.
void prepare_process_signals() noexcept {
  static const bool installed = ::SetConsoleCtrlHandler(on_console_event, TRUE) != 0;
  static_cast<void>(installed);
}

}  // namespace rondo
